#pragma once
// The desktop game's frame loop: a resizable, high-DPI aware portrait window with a vsync
// renderer, the world stepped on real time (or on a fixed step for reproducible runs), the
// mouse and touch screen as the first touch, Escape and AC Back as the back key, and the
// app-pause moments: losing the focus, being minimised or sent to the background pause the
// world, and closing the window pauses it (which saves the game) before the loop ends, even
// when a pause moment came before.
//
// The engine's screen is the renderer's output in pixels, so on a high-DPI display the art is
// rasterised at the real pixel size, and again whenever the window changes size.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/FirstTouchTracker.h"
#include "platform/backend/sdl/FramePacer.h"
#include "platform/backend/sdl/FrameStats.h"
#include "platform/backend/sdl/UserFolders.h"
#include "platform/engine/FrameStep.h"
#include "platform/engine/World.h"

namespace raster {
class DrawListRasterizer;
}

namespace sdl {

class SdlPlatform;

struct SdlAppOptions {
  std::string title = "Block Vantor";
  int windowWidth = 450;  // window size in screen points; the pixels may be more
  int windowHeight = 800;
  std::string dataPath;            // the game's read-only data (sprites, sounds, texts)
  std::string persistentDataPath;  // empty: the user's data folder
  std::uint32_t randomSeed = 0;    // 0: seeded from entropy
  bool developerKeys = false;
  // Every frame advances exactly one frame of the target rate and frames are not held to the
  // clock: runs that give the same pictures every time.
  bool fixedStep = false;
  std::string fontsFolder = "/usr/share/fonts";
  bool keepFrameStats = false;  // per-frame figures for stats(); the first frame's time is always kept
  std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();
};

class SdlApp {
 public:
  explicit SdlApp(SdlAppOptions options);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // False when no window or renderer could be made; error() says why.
  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  engine::World& world() { return *world_; }
  SdlPlatform& platform() { return *platform_; }
  const UserFolders& folders() const { return folders_; }
  const FrameStats& stats() const { return stats_; }
  SDL_Window* window() const { return window_; }

  // Runs frames until the window is closed or the game quits.
  void Run();
  // One frame: events, the world's step, drawing; false once the loop is to end.
  bool RunFrame();
  // Writes the frame drawn once `seconds` of the world's unscaled time have passed, then quits.
  void CaptureAndQuitAt(std::string path, double seconds);

 private:
  struct TimedCapture {
    std::string path;
    double seconds = 0;
  };

  bool OpenWindow();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event);
  void SetPaused(bool paused);
  void Close();
  void FollowOutputSize();
  engine::Vector2 WindowPointToScreen(int x, int y) const;
  engine::Vector2 FingerToScreen(float x, float y) const;

  SdlAppOptions options_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string drawnScene_;  // the scene of the last frame drawn
  std::unique_ptr<raster::DrawListRasterizer> rasterizer_;
  UserFolders folders_;
  engine::World* world_ = nullptr;
  SdlPlatform* platform_ = nullptr;  // owned by the world
  engine::FirstTouchTracker touch_;
  engine::FrameInput input_;  // keys and text of the coming frame; the touch is added as it starts
  FramePacer pacer_;
  FrameStats stats_;
  std::optional<TimedCapture> capture_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool paused_ = false;
  bool closing_ = false;
};

}  // namespace sdl
