/*
 * Acts as the main loop of one world: input gathered in nextInput_ goes into StepFrame, and the
 * draw list built afterwards is kept in lastFrame_. Step is the one place where frames advance;
 * Run, Tap and Drag are built on it. Pictures are drawn from the kept list on demand, so a run
 * that asks for none never creates a canvas.
 */
#include "platform/backend/headless/HeadlessApp.h"

#include <cassert>
#include <cmath>

#include "platform/backend/raster/DrawListRasterizer.h"
#include "platform/backend/raster/SoftwareCanvas.h"
#include "platform/engine/Camera.h"

namespace headless {

std::string HeadlessApp::DefaultDataPath() { return VANTOR_DEFAULT_DATA_DIR; }

HeadlessApp::HeadlessApp(engine::WorldConfig config, HeadlessOptions options) : options_(std::move(options)) {
  if (config.persistentDataPath.empty()) config.persistentDataPath = persistentFolder_.emplace("vantor-data").path();
  if (config.temporaryCachePath.empty()) config.temporaryCachePath = cacheFolder_.emplace("vantor-cache").path();
  if (config.dataPath.empty()) config.dataPath = DefaultDataPath();
  auto platform = std::make_unique<HeadlessPlatform>();
  platform->set_echoLogs(options_.echoLogs);
  // The raw pointer is taken before ownership moves into the world, and is valid only as long as
  // that world.
  platform_ = platform.get();
  world_ = &engine::World::Create(std::move(config), std::move(platform));
}

HeadlessApp::~HeadlessApp() {
  // Textures go before their renderer, the world before the folders it writes to.
  rasterizer_.reset();
  canvas_.reset();
  lastFrame_ = {};
  // Destroys the current world only if it is still the one created here.
  if (engine::World::Exists() && &engine::World::Current() == world_) engine::World::DestroyCurrent();
}

void HeadlessApp::Step() {
  engine::StepFrame(*world_, nextInput_, options_.frameSeconds);
  lastFrame_ = engine::BuildDrawList();
  // Comes after the new draw list is stored, so a screenshot requested during this frame shows
  // this frame.
  ServeScreenshotRequests();
}

void HeadlessApp::Run(float seconds) {
  // At 1/60 second a frame, 0.5 seconds gives 30 frames, while 0.005 seconds gives 0.3, which
  // rounds to none.
  long frames = std::lround(seconds / options_.frameSeconds);
  for (long i = 0; i < frames; ++i) Step();
}

void HeadlessApp::SetTouch(engine::Vector2 screen, engine::TouchPhase phase, int fingerId) {
  nextInput_.AddTouch(engine::Touch{fingerId, screen, phase});
}

void HeadlessApp::SetTouchAtWorld(engine::Vector3 world, engine::TouchPhase phase, int fingerId) {
  SetTouch(WorldToScreen(world), phase, fingerId);
}

void HeadlessApp::PressKey(engine::KeyCode key) { nextInput_.PressKey(key); }

void HeadlessApp::TypeText(const std::string& text) { nextInput_.TypeText(text); }

void HeadlessApp::Tap(engine::Vector2 screen) {
  SetTouch(screen, engine::TouchPhase::Began);
  Step();
  SetTouch(screen, engine::TouchPhase::Ended);
  Step();
}

void HeadlessApp::Drag(engine::Vector2 from, engine::Vector2 to, int moveFrames) {
  SetTouch(from, engine::TouchPhase::Began);
  Step();
  // With moveFrames 4, t runs 0.25, 0.5, 0.75, 1, so the last move already lands on the end point
  // and the drag takes 6 frames. With 0 the loop is skipped and nothing is divided by zero.
  for (int i = 1; i <= moveFrames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moveFrames);
    SetTouch(from + (to - from) * t, engine::TouchPhase::Moved);
    Step();
  }
  SetTouch(to, engine::TouchPhase::Ended);
  Step();
}

engine::Vector2 HeadlessApp::WorldToScreen(engine::Vector3 world) const {
  engine::Camera* camera = engine::Camera::main();
  assert(camera && "world points need a main camera");
  return camera->WorldToScreenPoint(world).xy();
}

raster::SoftwareCanvas& HeadlessApp::RenderFrame() {
  int width = world_->config().screenWidth, height = world_->config().screenHeight;
  if (!canvas_ || canvas_->width() != width || canvas_->height() != height) {
    // The rasterizer uses the old canvas's renderer, so it goes before that canvas is replaced.
    rasterizer_.reset();
    canvas_ = std::make_unique<raster::SoftwareCanvas>(width, height);
    if (canvas_->ok()) rasterizer_ = std::make_unique<raster::DrawListRasterizer>(canvas_->renderer(), options_.fontsFolder);
  }
  if (rasterizer_) rasterizer_->Render(lastFrame_);
  return *canvas_;
}

bool HeadlessApp::Screenshot(const std::string& path) { return RenderFrame().SavePng(path); }

void HeadlessApp::ServeScreenshotRequests() {
  for (const std::string& path : platform_->TakeScreenshotRequests()) Screenshot(path);
}

}  // namespace headless
