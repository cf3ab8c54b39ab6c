#pragma once
// One run of the game in the headless world, driven from outside: it opens the play scene of
// a variant as the menu would, steps the virtual clock frame by frame, and turns the script's
// and the bot's actions into what a finger and the keys would give. A finger that went down
// and has not lifted stays on the screen, so frames run while it is down carry it as a
// stationary touch. Nothing here decides anything for the game: it only presses, moves,
// releases and waits.

#include <memory>
#include <optional>
#include <string>

#include "app/sim/SimOptions.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

class Block;

namespace raster {
class SoftwareCanvas;
class DrawListRasterizer;
}  // namespace raster

namespace sim {

inline constexpr float FRAME_SECONDS = 1.0f / 60;
inline constexpr const char* kReplayButton = "GameOver/Replay";

struct DragOutcome {
  bool picked = false;  // the press lifted the piece of that slot
  bool placed = false;  // the piece left the tray: the game took the drop
};

class SimSession {
 public:
  explicit SimSession(const SimOptions& options);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  engine::World& world() { return app_->world(); }
  headless::HeadlessPlatform& platform() { return app_->platform(); }
  int variant() const { return variant_; }

  // One frame of `seconds` with the input given for it (or the finger still held).
  void StepFrame(float seconds = FRAME_SECONDS);
  // Whole frames until `seconds` have passed.
  void Wait(float seconds, float frameSeconds = FRAME_SECONDS);

  // One frame with a touch in that phase at a world point, or at a screen point in pixels.
  void Touch(engine::TouchPhase phase, engine::Vector3 worldPoint);
  void TouchScreen(engine::TouchPhase phase, engine::Vector2 screenPoint);
  // One frame with no touch: the finger is gone without an ended phase.
  void NoTouch();
  void Tap(engine::Vector3 worldPoint);
  // Taps the named button (PANEL/BUTTON) at its centre through the touch path, then runs
  // frames until it answered (a second at most). False, with nothing done, when no button of
  // that name is shown and interactable now.
  bool TapButton(const std::string& name);
  void Key(engine::KeyCode key);
  // Replaces the text of the focused text input, then runs one frame. False when none has the focus.
  bool Type(const std::string& text);
  // Waits for the piece in the slot to come to rest, presses it, moves until its anchor is
  // over (row, column), releases.
  DragOutcome Drag(int slot, int row, int column);
  void SetPaused(bool paused);
  // Taps the game-over panel's replay button, first waiting for the panel while a finished
  // game is on its way to it. False when the button does not come.
  bool Replay();
  bool Screenshot(const std::string& path);

  // The offered piece in a tray slot, or nullptr.
  static Block* PieceInSlot(int slot);
  // The piece lies at its slot in the tray: no slide-in or return is under way.
  static bool PieceAtRest(const Block* piece);
  // World position of board cell (row, column); off-board cells extend the grid.
  static engine::Vector3 CellWorldPosition(int row, int column);

 private:
  void ServeScreenshotRequests();

  std::unique_ptr<headless::HeadlessApp> app_;
  int variant_ = 8;
  std::optional<engine::Touch> nextTouch_;
  std::optional<engine::KeyCode> nextKey_;
  std::optional<engine::Vector2> heldFinger_;  // screen point of a finger that is down
  std::unique_ptr<raster::SoftwareCanvas> canvas_;
  std::unique_ptr<raster::DrawListRasterizer> rasterizer_;
};

}  // namespace sim
