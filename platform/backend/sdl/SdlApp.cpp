#include "platform/backend/sdl/SdlApp.h"

#include <algorithm>

#include "platform/backend/raster/DrawListRasterizer.h"
#include "platform/backend/raster/PngWriter.h"
#include "platform/backend/sdl/ClipboardShareSheet.h"
#include "platform/backend/sdl/SdlPlatform.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/services/Services.h"

namespace sdl {

namespace {
constexpr long kMousePointer = -1;

std::optional<engine::KeyCode> EngineKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return engine::KeyCode::Escape;
    case SDLK_t:
      return engine::KeyCode::T;
    case SDLK_x:
      return engine::KeyCode::X;
    case SDLK_p:
      return engine::KeyCode::P;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return engine::KeyCode::Return;
    case SDLK_BACKSPACE:
      return engine::KeyCode::Backspace;
    default:
      return std::nullopt;
  }
}
}  // namespace

SdlApp::SdlApp(SdlAppOptions options)
    : options_(std::move(options)), folders_(options_.persistentDataPath), stats_(options_.programStart, options_.keepFrameStats) {
  // Mouse and touch screen each speak for themselves; the copies SDL can make of one as the
  // other are turned off here and dropped in HandleEvent should a hint turn them back on.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Every frame is textured or solid quads with blending, which the fixed-function pipeline
  // draws alike; the renderer's own shader programs would be compiled up front and held for
  // the whole run (several megabytes under a software GL).
  SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  if (!OpenWindow()) return;

  engine::WorldConfig config;
  config.persistentDataPath = folders_.persistentDataPath();
  config.temporaryCachePath = folders_.temporaryCachePath();
  config.dataPath = options_.dataPath;
  config.randomSeed = options_.randomSeed;
  config.developerKeys = options_.developerKeys;
  config.screenWidth = pixelWidth_;
  config.screenHeight = pixelHeight_;
  auto platform = std::make_unique<SdlPlatform>();
  platform_ = platform.get();
  world_ = &engine::World::Create(std::move(config), std::move(platform));
  services::Services& services = services::Services::Current();
  services.Install(std::make_unique<ClipboardShareSheet>());
  services.SetWallClock([] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  });
  rasterizer_ = std::make_unique<raster::DrawListRasterizer>(renderer_, options_.fontsFolder, true);
}

SdlApp::~SdlApp() {
  // The world first (its sounds stop through the platform it owns), then the rasters, then
  // the renderer they belong to.
  if (world_ && engine::World::Exists() && &engine::World::Current() == world_) engine::World::DestroyCurrent();
  rasterizer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlApp::OpenWindow() {
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.windowWidth, options_.windowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot make a renderer: ") + SDL_GetError();
    return false;
  }
  SDL_GetRendererOutputSize(renderer_, &pixelWidth_, &pixelHeight_);
  return true;
}

void SdlApp::CaptureAndQuitAt(std::string path, double seconds) { capture_ = TimedCapture{std::move(path), seconds}; }

void SdlApp::Run() {
  if (!ok()) return;
  while (RunFrame()) {
  }
}

bool SdlApp::RunFrame() {
  if (closing_) return false;
  const int frameRate = world_->time().targetFrameRate;
  const double realSeconds = pacer_.BeginFrame(frameRate);
  stats_.BeginFrame();

  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (closing_) return false;
  FollowOutputSize();

  if (auto touch = touch_.NextFrame()) input_.AddTouch(*touch);
  engine::StepFrame(*world_, input_, static_cast<float>(options_.fixedStep ? FramePacer::FrameSeconds(frameRate) : realSeconds));
  stats_.NoteScene(world_->activeScene());

  std::vector<std::string> screenshots = platform_->TakeScreenshotRequests();
  bool captured = capture_ && world_->time().unscaledTime >= capture_->seconds - 1e-6;
  if (captured) screenshots.push_back(capture_->path);
  // A frame that becomes a picture, and the first of a scene, wait for their art; later
  // frames draw what is ready and take the rest as it arrives.
  const bool sceneChanged = world_->activeScene() != drawnScene_;
  drawnScene_ = world_->activeScene();
  rasterizer_->Render(engine::BuildDrawList(), !screenshots.empty() || sceneChanged);
  for (const std::string& path : screenshots) raster::SavePng(renderer_, path);
  stats_.WorkDone();
  SDL_RenderPresent(renderer_);
  stats_.EndFrame();

  if (captured || platform_->quitRequested()) {
    Close();
    return false;
  }
  if (!options_.fixedStep) pacer_.EndFrame(world_->time().targetFrameRate);
  return true;
}

void SdlApp::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Close();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      input_.TypeText(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        touch_.Press(kMousePointer, WindowPointToScreen(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        touch_.Move(kMousePointer, WindowPointToScreen(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        touch_.Release(kMousePointer, WindowPointToScreen(event.button.x, event.button.y));
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
        touch_.Press(static_cast<long>(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
        touch_.Move(static_cast<long>(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
        touch_.Release(static_cast<long>(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
      break;
    default:
      break;
  }
}

void SdlApp::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Close();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A drag cut off by another window would otherwise leave its piece hanging.
      touch_.Cancel();
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      SetPaused(false);
      break;
    default:
      break;
  }
}

void SdlApp::HandleKey(const SDL_KeyboardEvent& event) {
  auto key = EngineKey(event.keysym.sym);
  if (!key) return;
  // Only deleting repeats while the key is held; a held Escape is one back press.
  if (event.repeat && *key != engine::KeyCode::Backspace) return;
  input_.PressKey(*key);
}

void SdlApp::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world_->SetApplicationPaused(paused);
}

// Closing always goes through the pause handler, even when a pause moment came before: the
// world kept running since, so what was saved then may be out of date.
void SdlApp::Close() {
  if (closing_) return;
  closing_ = true;
  paused_ = true;
  world_->SetApplicationPaused(true);
}

void SdlApp::FollowOutputSize() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return;
  if (width == pixelWidth_ && height == pixelHeight_) return;
  pixelWidth_ = width;
  pixelHeight_ = height;
  engine::Screen::SetSize(width, height);
}

engine::Vector2 SdlApp::WindowPointToScreen(int x, int y) const {
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  float scaleX = static_cast<float>(pixelWidth_) / static_cast<float>(std::max(windowWidth, 1));
  float scaleY = static_cast<float>(pixelHeight_) / static_cast<float>(std::max(windowHeight, 1));
  return {static_cast<float>(x) * scaleX, static_cast<float>(pixelHeight_) - static_cast<float>(y) * scaleY};
}

engine::Vector2 SdlApp::FingerToScreen(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1 - y) * static_cast<float>(pixelHeight_)};
}

}  // namespace sdl
