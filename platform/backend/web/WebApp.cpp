#include "platform/backend/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/backend/web/WebPlatform.h"
#include "platform/backend/web/WebShareSheet.h"
#include "platform/backend/web/WebTextInput.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/services/Services.h"

extern "C" {
int vantor_gl_setup();
int vantor_gl_draw(const float* records, int count, int width, int height, float r, float g, float b,
                   const web::PixelRect* areas, int areaCount, int onlyComplete);
int vantor_capture_png(const char* path);
void vantor_screen_resting(int resting);
void vantor_prepare_when_idle();
void vantor_leave_page();

// The page's events and the back gesture, forwarded by the page's script.
EMSCRIPTEN_KEEPALIVE void vantor_web_event(int event) {
  if (web::WebApp* app = web::WebApp::current()) app->HandlePageEvent(static_cast<web::PageEvent>(event));
}

// Called by the page once it idles after a scene's first frame: what the scene may show later
// is prepared.
EMSCRIPTEN_KEEPALIVE void vantor_web_prepare_art() {
  if (web::WebApp* app = web::WebApp::current()) app->PreloadShowableArt();
}

// Text typed into the page's text element: characters, and '\b' for each one deleted.
EMSCRIPTEN_KEEPALIVE void vantor_web_typed(const char* text) {
  if (web::WebApp* app = web::WebApp::current()) app->TypeFromPage(text);
}
}

namespace web {

namespace {
constexpr long kMousePointer = -1;
constexpr const char* kCanvas = "#canvas";
// A frame that comes this much early is still taken: the display's refresh jitters.
constexpr double kFrameSlackMs = 1.5;
// Asking the browser for animation frames costs the main thread a quarter of its time on a slow
// phone even when the frame does nothing, so a screen that has not changed for this many frames
// is stepped on a slow timer instead, until it changes again or the player touches it.
constexpr int kStillFramesBeforeRest = 30;
constexpr int kRestingFrameMs = 50;
// The first frame of a scene waits for its art at most this long, then shows what it has.
constexpr double kLongestArtWaitMs = 3000;

std::optional<engine::KeyCode> EngineKey(const EmscriptenKeyboardEvent& event) {
  const std::string key = event.key;
  if (key == "Escape") return engine::KeyCode::Escape;
  if (key == "Enter") return engine::KeyCode::Return;
  if (key == "Backspace") return engine::KeyCode::Backspace;
  if (key == "t" || key == "T") return engine::KeyCode::T;
  if (key == "x" || key == "X") return engine::KeyCode::X;
  if (key == "p" || key == "P") return engine::KeyCode::P;
  return std::nullopt;
}
}  // namespace

WebApp* WebApp::current_ = nullptr;

WebApp::WebApp(WebAppOptions options) : options_(std::move(options)) {
  current_ = this;
  FollowCanvasSize();
  engine::WorldConfig config;
  config.dataPath = options_.dataPath;
  config.persistentDataPath = options_.persistentDataPath;
  config.temporaryCachePath = options_.temporaryCachePath;
  // The page's file system starts with an empty /tmp: a picture to share is written in here.
  std::error_code cannotMake;
  std::filesystem::create_directories(config.temporaryCachePath, cannotMake);
  config.screenWidth = pixelWidth_;
  config.screenHeight = pixelHeight_;
  auto platform = std::make_unique<WebPlatform>();
  platform->set_recordSounds(options_.recordSounds);
  platform_ = platform.get();
  world_ = &engine::World::Create(std::move(config), std::move(platform));
  services::Services& services = services::Services::Current();
  services.Install(std::make_unique<WebShareSheet>());
  services.SetWallClock([] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  });
  InstallInputCallbacks();
}

WebApp::~WebApp() {
  emscripten_cancel_main_loop();
  if (world_ && engine::World::Exists() && &engine::World::Current() == world_) engine::World::DestroyCurrent();
  if (current_ == this) current_ = nullptr;
}

bool WebApp::MakeDrawingContext() { return vantor_gl_setup() != 0; }

void WebApp::Run() { emscripten_set_main_loop_arg(&WebApp::Frame, this, 0, false); }

void WebApp::Frame(void* self) { static_cast<WebApp*>(self)->RunFrame(); }

void WebApp::RunFrame() {
  const double now = emscripten_get_now();
  if (waitingForArt_) {
    DrawWaitingFrame(now);
    return;
  }
  const int rate = world_->time().targetFrameRate;
  const double elapsedMs = lastFrameMs_ < 0 ? 1000.0 / 60 : now - lastFrameMs_;
  // A faster display than the game asked for skips animation frames instead of running ahead.
  if (rate > 0 && lastFrameMs_ >= 0 && elapsedMs < 1000.0 / rate - kFrameSlackMs) return;
  lastFrameMs_ = now;

  // Reading the canvas's size makes the browser lay the page out: only after a resize.
  if (resized_) {
    resized_ = false;
    FollowCanvasSize();
  }
  if (auto touch = touch_.NextFrame()) input_.AddTouch(*touch);
  engine::StepFrame(*world_, input_, engine::BoundedFrameSeconds(elapsedMs / 1000));
  textInput_.FrameStepped();
  Draw(now);
  if (platform_->TakeQuitRequest()) {
    // A page cannot close itself: the game is saved and the browser goes back past it.
    SetPaused(true);
    vantor_leave_page();
  }
}

void WebApp::Draw(double now) {
  const engine::DrawList list = engine::BuildDrawList();
  const std::vector<float>& records = encoder_.Encode(list);
  for (std::string& path : platform_->TakeScreenshotRequests()) screenshots_.push_back(std::move(path));
  // The first frame of a scene is shown only once all its art is there, as the desktop window
  // waits for it: until then the canvas keeps the frame before (on the first scene, the page's
  // loading indicator) and the world waits, so an intro starts with everything in place.
  const bool firstOfScene = world_->activeScene() != drawnScene_;
  // The canvas keeps showing a complete frame until it is drawn again.
  const bool still = !firstOfScene && lastComplete_ && records == lastRecords_ && list.clearColor == lastClear_;
  if (still) {
    if (++stillFrames_ == kStillFramesBeforeRest) Rest();
  } else {
    lastRecords_ = records;
    lastClear_ = list.clearColor;
    Wake();
  }
  if (firstOfScene) {
    waitingForArt_ = true;
    waitingSinceMs_ = now;
    DrawWaitingFrame(now);
    return;
  }
  if (!still || !screenshots_.empty()) lastComplete_ = DrawLastRecords(false) == 0;
  FrameDrawn();
}

void WebApp::DrawWaitingFrame(double now) {
  const bool givingUp = now - waitingSinceMs_ > kLongestArtWaitMs;
  const int pending = DrawLastRecords(!givingUp);
  if (pending > 0 && !givingUp) return;
  waitingForArt_ = false;
  drawnScene_ = world_->activeScene();
  lastComplete_ = pending == 0;
  // The wait was no time of play.
  lastFrameMs_ = now;
  FrameDrawn();
  // What the scene may show later (effects, pop-ups, its panels) is prepared while the page
  // idles, so that showing it for the first time costs no more than drawing it; even finding it
  // takes longer than a frame's time on a slow phone, so it waits for the page to idle too.
  vantor_prepare_when_idle();
}

void WebApp::PreloadShowableArt() {
  if (waitingForArt_ || world_->activeScene() != drawnScene_) return;
  encoder_.Preload(engine::BuildShowableDrawList());
}

int WebApp::DrawLastRecords(bool onlyComplete) {
  // The canvas keeps its pixels: only where this frame differs from what it shows is it drawn
  // again (and where the last frame drew a stand-in for art still being rasterised); all of it
  // for a scene's first frame, another clear colour or another size.
  static const std::vector<float> kNothingShown;
  const bool sameCanvas = !redrawWhole_ && drawnScene_ == world_->activeScene() && lastClear_ == shownClear_ &&
                          pixelWidth_ == shownWidth_ && pixelHeight_ == shownHeight_;
  const std::vector<PixelRect>& areas =
      damage_.Between(sameCanvas ? shownRecords_ : kNothingShown, lastRecords_, pixelWidth_, pixelHeight_);
  const int pending = vantor_gl_draw(lastRecords_.data(), static_cast<int>(lastRecords_.size() / kRecordFloats),
                                     pixelWidth_, pixelHeight_, lastClear_.r, lastClear_.g, lastClear_.b, areas.data(),
                                     static_cast<int>(areas.size()), onlyComplete ? 1 : 0);
  if (!onlyComplete || pending == 0) {
    shownRecords_ = lastRecords_;
    shownClear_ = lastClear_;
    shownWidth_ = pixelWidth_;
    shownHeight_ = pixelHeight_;
    redrawWhole_ = false;
  }
  return pending;
}

void WebApp::FrameDrawn() {
  for (const std::string& path : screenshots_) vantor_capture_png(path.c_str());
  screenshots_.clear();
  if (onFrameDrawn_) onFrameDrawn_(lastComplete_);
}

void WebApp::RedrawWhole() {
  redrawWhole_ = true;
  lastComplete_ = false;
  Wake();
}

void WebApp::Rest() {
  resting_ = true;
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kRestingFrameMs);
  vantor_screen_resting(1);
}

void WebApp::Wake() {
  stillFrames_ = 0;
  if (!resting_) return;
  resting_ = false;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  vantor_screen_resting(0);
}

void WebApp::FollowCanvasSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  if (cssWidth < 1 || cssHeight < 1) return;
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = static_cast<int>(cssWidth * ratio + 0.5), height = static_cast<int>(cssHeight * ratio + 0.5);
  cssWidth_ = cssWidth;
  cssHeight_ = cssHeight;
  if (width == pixelWidth_ && height == pixelHeight_) return;
  pixelWidth_ = width;
  pixelHeight_ = height;
  // Setting a canvas's size, even to the one it has, makes its drawing buffer again.
  int canvasWidth = 0, canvasHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
  if (canvasWidth != width || canvasHeight != height) emscripten_set_canvas_element_size(kCanvas, width, height);
  if (world_) engine::Screen::SetSize(width, height);
}

engine::Vector2 WebApp::CssToScreen(double x, double y) const {
  const float scaleX = static_cast<float>(pixelWidth_ / cssWidth_), scaleY = static_cast<float>(pixelHeight_ / cssHeight_);
  return {static_cast<float>(x) * scaleX, static_cast<float>(pixelHeight_) - static_cast<float>(y) * scaleY};
}

void WebApp::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // A finger held while the page went away never lifts on it.
  if (paused) touch_.Cancel();
  world_->SetApplicationPaused(paused);
}

void WebApp::HandlePageEvent(PageEvent event) {
  Wake();
  switch (event) {
    case PageEvent::Hidden:
    case PageEvent::PageHide:
      SetPaused(true);
      break;
    case PageEvent::Visible:
      SetPaused(false);
      // The time away is not a frame of play.
      lastFrameMs_ = -1;
      break;
    case PageEvent::Back:
      input_.PressKey(engine::KeyCode::Escape);
      break;
  }
}

void WebApp::TypeFromPage(const char* text) {
  Wake();
  input_.TypeText(text);
}

void WebApp::InstallInputCallbacks() {
  // Touches: returning true keeps the browser from making mouse events and gestures of them.
  auto onTouch = [](int type, const EmscriptenTouchEvent* event, void* user) -> EM_BOOL {
    auto* app = static_cast<WebApp*>(user);
    app->Wake();
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& point = event->touches[i];
      if (!point.isChanged) continue;
      const engine::Vector2 at = app->CssToScreen(point.targetX, point.targetY);
      const long pointer = point.identifier;
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) app->touch_.Press(pointer, at);
      else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) app->touch_.Move(pointer, at);
      else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
        app->touch_.Release(pointer, at);
        app->textInput_.TapEnded(at);
      } else {
        app->touch_.Cancel();
      }
    }
    return EM_TRUE;
  };
  // A turned phone, a resized window and a zoom (a new pixel ratio) all resize the window.
  emscripten_set_resize_callback(
      EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, [](int, const EmscriptenUiEvent*, void* user) -> EM_BOOL {
        static_cast<WebApp*>(user)->resized_ = true;
        static_cast<WebApp*>(user)->Wake();
        return EM_FALSE;
      });
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);

  // The mouse is one finger; moves and the release are followed off the canvas too.
  auto onMouse = [](int type, const EmscriptenMouseEvent* event, void* user) -> EM_BOOL {
    auto* app = static_cast<WebApp*>(user);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    app->Wake();
    const engine::Vector2 at = app->CssToScreen(event->targetX, event->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) app->touch_.Press(kMousePointer, at);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) app->touch_.Move(kMousePointer, at);
    else {
      app->touch_.Release(kMousePointer, at);
      app->textInput_.TapEnded(at);
    }
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, onMouse);

  auto onKey = [](int, const EmscriptenKeyboardEvent* event, void* user) -> EM_BOOL {
    auto* app = static_cast<WebApp*>(user);
    const bool backspace = std::strcmp(event->key, "Backspace") == 0;
    if (event->repeat && !backspace) return EM_FALSE;
    app->Wake();
    // While the page's text element has the keys, their characters and deletions reach the game
    // as changes of its text; taking them here too would type everything twice.
    const bool elementTypes = WebTextInput::HasKeys();
    if (auto key = EngineKey(*event); key && !(elementTypes && backspace)) app->input_.PressKey(*key);
    // One character typed (not a shortcut) is text for an input field.
    if (!elementTypes && !event->ctrlKey && !event->metaKey && !event->altKey && std::strlen(event->key) > 0 &&
        std::strlen(event->key) <= 4 && static_cast<unsigned char>(event->key[0]) >= 0x20 &&
        (std::strlen(event->key) == 1 || static_cast<unsigned char>(event->key[0]) >= 0x80))
      app->input_.TypeText(event->key);
    return std::strcmp(event->key, "Escape") == 0 || (backspace && !elementTypes) ? EM_TRUE : EM_FALSE;
  };
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
}

}  // namespace web
