#pragma once
// The browser's frame loop: the page's animation frames step the world through the shared
// frame step, at most at the game's target rate, with the real time between them; only the
// parts of the canvas that changed are drawn again, and while the screen stays unchanged the
// world is stepped on a slow timer and the canvas is not redrawn at all.
// A scene's first frame waits, the world with it, until its art has been rasterised; then what
// the scene may show later is prepared while the page idles. The
// canvas's first touch (the mouse on a desktop browser) is the engine's first touch; Escape
// and the browser's back gesture are the back key; while the game has a text box focused the
// page's hidden text element takes the keys, a phone's on-screen keyboard too; the page being
// hidden or left pauses the world, which saves the game. The engine's screen is the canvas in device pixels, followed
// every frame, so the art is rasterised at the device's pixel ratio.
//
// The page reaches the running app through a few exported C functions (page events and the
// test hook); there is one WebApp per page.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/web/FrameDamage.h"
#include "platform/backend/web/FrameEncoder.h"
#include "platform/backend/web/WebTextInput.h"
#include "platform/engine/FirstTouchTracker.h"
#include "platform/engine/FrameStep.h"
#include "platform/engine/World.h"

namespace web {

class WebPlatform;

struct WebAppOptions {
  std::string dataPath = "/data";              // packaged with the page
  std::string persistentDataPath = "/persistent";  // mounted on IndexedDB before main
  std::string temporaryCachePath = "/tmp/vantor-cache";
  bool recordSounds = false;  // for the test hook's state report
};

// Events the page forwards, by number.
enum class PageEvent { Hidden = 1, Visible = 2, PageHide = 3, Back = 4 };

class WebApp {
 public:
  explicit WebApp(WebAppOptions options);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  static WebApp* current() { return current_; }
  engine::World& world() { return *world_; }
  WebPlatform& platform() { return *platform_; }

  // Called after each frame is drawn with whether every sprite of it was on screen.
  void set_onFrameDrawn(std::function<void(bool complete)> callback) { onFrameDrawn_ = std::move(callback); }

  // Makes the canvas's drawing context; false when the browser cannot draw with WebGL. In a
  // freshly launched browser this waits for the GPU process's start, so the first scene is
  // built before, not after it.
  bool MakeDrawingContext();
  // Hands the loop to the browser; returns at once.
  void Run();
  // The next frame draws the whole canvas, not only what changed (for checks of the two).
  void RedrawWhole();
  void HandlePageEvent(PageEvent event);
  void TypeFromPage(const char* text);
  // Has the page prepare what the scene on screen may show later (once its first frame is up).
  void PreloadShowableArt();

 private:
  static void Frame(void* self);
  void RunFrame();
  void FollowCanvasSize();
  void SetPaused(bool paused);
  void Draw(double now);
  void DrawWaitingFrame(double now);
  // Draws the frame last encoded; returns how many of its sprites lack their art.
  int DrawLastRecords(bool onlyComplete);
  void FrameDrawn();
  // The loop rests on a slow timer while the screen stays the same; Wake brings frames back.
  void Rest();
  void Wake();
  void InstallInputCallbacks();
  engine::Vector2 CssToScreen(double x, double y) const;

  static WebApp* current_;
  WebAppOptions options_;
  engine::World* world_ = nullptr;
  WebPlatform* platform_ = nullptr;  // owned by the world
  FrameEncoder encoder_;
  FrameDamage damage_;
  engine::FirstTouchTracker touch_;
  engine::FrameInput input_;
  WebTextInput textInput_;
  std::function<void(bool)> onFrameDrawn_;
  double lastFrameMs_ = -1;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  double cssWidth_ = 1, cssHeight_ = 1;
  bool paused_ = false;
  bool resized_ = false;
  std::vector<float> lastRecords_;  // the frame last encoded
  engine::Color lastClear_{};
  bool lastComplete_ = false;
  // What the canvas shows.
  std::vector<float> shownRecords_;
  engine::Color shownClear_{};
  int shownWidth_ = 0, shownHeight_ = 0;
  bool redrawWhole_ = false;
  std::string drawnScene_;  // the scene whose first frame is on screen
  bool waitingForArt_ = false;
  double waitingSinceMs_ = 0;
  std::vector<std::string> screenshots_;  // taken from the next frame drawn
  int stillFrames_ = 0;
  bool resting_ = false;
};

}  // namespace web
