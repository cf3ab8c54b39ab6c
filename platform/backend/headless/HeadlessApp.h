#pragma once
// Runs a world with no display: a virtual clock stepped by the caller, input scripted frame
// by frame, the last frame's draw list kept for inspection and rasterised in software when a
// picture is wanted. Tests, the simulator and the demo drive the game through it.
//
// Input set before a Step belongs to that one frame; a frame with none set has no touch and
// no key. A world point is turned into a screen point through the main camera, as a finger on
// that spot would give. There is one current world, so one HeadlessApp at a time.

#include <memory>
#include <optional>
#include <string>

#include "platform/backend/headless/HeadlessPlatform.h"
#include "platform/backend/common/TemporaryFolder.h"
#include "platform/engine/FrameStep.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"

namespace raster {
class DrawListRasterizer;
class SoftwareCanvas;
}  // namespace raster

namespace headless {

struct HeadlessOptions {
  float frameSeconds = 1.0f / 60;
  bool echoLogs = false;
  std::string fontsFolder = "/usr/share/fonts";
};

class HeadlessApp {
 public:
  // Empty folders in config are filled in: the persistent-data and cache folders with fresh
  // temporary folders (removed with the app), the data folder with the build's data folder.
  explicit HeadlessApp(engine::WorldConfig config = {}, HeadlessOptions options = {});
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  static std::string DefaultDataPath();

  engine::World& world() { return *world_; }
  HeadlessPlatform& platform() { return *platform_; }
  float frameSeconds() const { return options_.frameSeconds; }

  // One frame of frameSeconds, then the frame's draw list and any screenshot asked for.
  void Step();
  // Whole frames until `seconds` of virtual time have passed (rounded to the nearest frame).
  void Run(float seconds);

  // Input of the next frame.
  void SetTouch(engine::Vector2 screen, engine::TouchPhase phase, int fingerId = 0);
  void SetTouchAtWorld(engine::Vector3 world, engine::TouchPhase phase, int fingerId = 0);
  void PressKey(engine::KeyCode key);
  void TypeText(const std::string& text);
  // A touch that begins and ends on a point: two frames.
  void Tap(engine::Vector2 screen);
  // Began at from, `moveFrames` frames moving in a straight line, ended at to.
  void Drag(engine::Vector2 from, engine::Vector2 to, int moveFrames);

  // Where a world point is on screen through the main camera (which must exist).
  engine::Vector2 WorldToScreen(engine::Vector3 world) const;

  void SetApplicationPaused(bool paused) { world_->SetApplicationPaused(paused); }

  // The draw list built after the last Step (empty before the first).
  const engine::DrawList& lastFrame() const { return lastFrame_; }
  // Rasterises the last frame in software at the world's screen size.
  raster::SoftwareCanvas& RenderFrame();
  bool Screenshot(const std::string& path);

 private:
  void ServeScreenshotRequests();

  HeadlessOptions options_;
  std::optional<backend::TemporaryFolder> persistentFolder_, cacheFolder_;
  engine::World* world_ = nullptr;
  HeadlessPlatform* platform_ = nullptr;  // owned by the world
  engine::FrameInput nextInput_;
  engine::DrawList lastFrame_;
  std::unique_ptr<raster::SoftwareCanvas> canvas_;
  std::unique_ptr<raster::DrawListRasterizer> rasterizer_;
};

}  // namespace headless
