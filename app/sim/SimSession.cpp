#include "app/sim/SimSession.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "game/flow/Manager.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/NamedButton.h"
#include "game/presentation/PoolsSound.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/LeaderboardAccount.h"
#include "platform/backend/raster/DrawListRasterizer.h"
#include "platform/backend/raster/SoftwareCanvas.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FrameStep.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "scenes/FirstScene.h"

namespace sim {

namespace {

// A lifted piece floats this far above the finger.
constexpr float kLiftAboveFinger = 2.6f;
// The lift takes 0.1 s; a piece that has not finished it by then was not lifted at all.
constexpr int kMaxLiftFrames = 30;
// A new piece slides into its slot in 0.5 s, a dropped one flies back in 0.1 s. A piece that
// is not at rest by then (the tray itself is sliding away) is pressed where it is.
constexpr int kMaxSettleFrames = 45;
constexpr float kRestTolerance = 1e-3f;
// Frames of finger movement from the tray to the target cell: a quick, smooth swipe.
constexpr int kDragMoveFrames = 6;
constexpr int kTutorialFinished = 4;
// A button answers on the frame of the release; one that has not within a second ignored it.
constexpr int kMaxAnswerFrames = 60;
// The game-over panel comes a few seconds after the end of a game.
constexpr int kMaxPanelFrames = 600;

// Where a finger touches the piece: the middle of its collider, which the touch ray meets.
engine::Vector3 PressPoint(Block* piece) {
  engine::Transform* root = piece->transform();
  if (auto* collider = piece->gameObject()->GetComponent<engine::BoxCollider2D>())
    return root->TransformPoint({collider->offset.x, collider->offset.y, 0});
  return root->position();
}

// An empty slot is pressed where its piece would rest.
engine::Vector3 SlotPoint(int slot) {
  const float trayY = Manager::instance && Manager::instance->bot ? Manager::instance->bot->position().y : 0;
  return {Data::POS_BLOCK_BOT[static_cast<size_t>(slot)], trayY, 0};
}

}  // namespace

SimSession::SimSession(const SimOptions& options) {
  engine::WorldConfig config;
  config.persistentDataPath = options.dataDir;
  config.deviceId = options.deviceId;
  config.developerKeys = options.developerKeys;
  if (!options.dataDir.empty()) {
    std::error_code ignored;  // the program checked the folder; a test's is its own
    std::filesystem::create_directories(options.dataDir, ignored);
  }
  app_ = std::make_unique<headless::HeadlessApp>(config, headless::HeadlessOptions{FRAME_SECONDS});
  // Seeded here rather than through the config, where 0 would mean "from entropy".
  world().random().Seed(options.seed);
  Utilities::PlayerPrefs::Configure({});
  if (options.skipTutorial) {
    Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, kTutorialFinished);
    Utilities::PlayerPrefs::Flush();
  }
  variant_ = options.variant;
  if (!options.adsReady) services::BuildSettings::Current().advertising = false;
  services::LeaderboardAccount::serverAddress = options.server;
  services::LeaderboardAccount::timeoutSeconds = options.serverTimeoutSeconds;
  // A request's answer arrives in the frame after it was sent, however long the server takes,
  // so that a script prints the same bytes on every run.
  platform().set_waitForHttp(true);
  OpenFirstScene(options.fromMenu ? std::nullopt : std::optional<int>(variant_));
}

SimSession::~SimSession() {
  rasterizer_.reset();
  canvas_.reset();
  app_.reset();
}

void SimSession::StepFrame(float seconds) {
  engine::FrameInput input;
  if (nextTouch_) {
    input.AddTouch(*nextTouch_);
  } else if (heldFinger_) {
    input.AddTouch(engine::Touch{0, *heldFinger_, engine::TouchPhase::Stationary});
  }
  if (nextKey_) input.PressKey(*nextKey_);
  nextTouch_.reset();
  nextKey_.reset();
  engine::StepFrame(world(), input, seconds);
  ServeScreenshotRequests();
}

void SimSession::Wait(float seconds, float frameSeconds) {
  const long frames = std::lround(seconds / frameSeconds);
  for (long i = 0; i < frames; ++i) StepFrame(frameSeconds);
}

void SimSession::Touch(engine::TouchPhase phase, engine::Vector3 worldPoint) {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) {
    std::cerr << "vantor-sim: no camera in the scene; the touch is dropped\n";
    StepFrame();
    return;
  }
  TouchScreen(phase, camera->WorldToScreenPoint(worldPoint).xy());
}

void SimSession::TouchScreen(engine::TouchPhase phase, engine::Vector2 screen) {
  nextTouch_ = engine::Touch{0, screen, phase};
  const bool lifted = phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
  heldFinger_ = lifted ? std::nullopt : std::optional<engine::Vector2>(screen);
  StepFrame();
}

void SimSession::NoTouch() {
  heldFinger_.reset();
  StepFrame();
}

void SimSession::Tap(engine::Vector3 worldPoint) {
  Touch(engine::TouchPhase::Began, worldPoint);
  Touch(engine::TouchPhase::Ended, worldPoint);
}

bool SimSession::TapButton(const std::string& name) {
  NamedButton* found = FindReachableButton(name);
  if (found == nullptr) return false;
  engine::Ref<NamedButton> button(found);
  const int handledBefore = button->handledCount();
  const engine::Vector2 centre = *button->ScreenCentre();
  TouchScreen(engine::TouchPhase::Began, centre);
  TouchScreen(engine::TouchPhase::Ended, centre);
  for (int i = 0; i < kMaxAnswerFrames && button && button->handledCount() == handledBefore; ++i) StepFrame();
  if (button && button->handledCount() == handledBefore)
    std::cerr << "vantor-sim: " << name << " did not answer the tap\n";
  return true;
}

bool SimSession::Type(const std::string& text) {
  engine::InputField* field = engine::FocusedInputField();
  if (field == nullptr) return false;
  field->SetText(text);
  StepFrame();
  return true;
}

void SimSession::Key(engine::KeyCode key) {
  nextKey_ = key;
  StepFrame();
}

DragOutcome SimSession::Drag(int slot, int row, int column) {
  DragOutcome outcome;
  engine::Ref<Block> piece(PieceInSlot(slot));
  // The press lands a frame after it is aimed; a piece still on its way would have moved on
  // from under the finger (a fresh one even starts off the screen).
  for (int i = 0; i < kMaxSettleFrames && piece && !PieceAtRest(piece.get()); ++i) StepFrame();
  const engine::Vector3 press = piece ? PressPoint(piece.get()) : SlotPoint(slot);
  Touch(engine::TouchPhase::Began, press);
  outcome.picked = piece && Manager::instance != nullptr && Manager::instance->blockTouched == piece.get();
  if (outcome.picked)
    for (int i = 0; i < kMaxLiftFrames && piece && !piece->isEffectMove; ++i)
      Touch(engine::TouchPhase::Stationary, press);

  // The anchor's offset from the piece's origin as it floats; without a lifted piece the
  // finger still travels to where it would have carried one.
  engine::Vector3 anchorOffset{};
  if (outcome.picked && piece) anchorOffset = piece->trans[0]->position() - piece->transform()->position();
  engine::Vector3 target = CellWorldPosition(row, column) - anchorOffset - engine::Vector3{0, kLiftAboveFinger, 0};
  target.z = 0;
  for (int k = 1; k <= kDragMoveFrames; ++k) {
    const float t = static_cast<float>(k) / kDragMoveFrames;
    Touch(engine::TouchPhase::Moved, press + (target - press) * t);
  }
  Touch(engine::TouchPhase::Ended, target);
  // A placed piece is destroyed at the end of the frame of its release.
  outcome.placed = outcome.picked && !piece;
  return outcome;
}

void SimSession::SetPaused(bool paused) { app_->SetApplicationPaused(paused); }

bool SimSession::Replay() {
  // The panel opens once the board has slid away after the end of the game.
  for (int i = 0; i < kMaxPanelFrames && Data::isGameOver && FindReachableButton(kReplayButton) == nullptr; ++i)
    StepFrame();
  return TapButton(kReplayButton);
}

bool SimSession::Screenshot(const std::string& path) {
  const int width = world().config().screenWidth, height = world().config().screenHeight;
  if (!canvas_ || canvas_->width() != width || canvas_->height() != height) {
    rasterizer_.reset();
    canvas_ = std::make_unique<raster::SoftwareCanvas>(width, height);
    if (canvas_->ok()) rasterizer_ = std::make_unique<raster::DrawListRasterizer>(canvas_->renderer());
  }
  if (!rasterizer_) return false;
  rasterizer_->Render(engine::BuildDrawList());
  return canvas_->SavePng(path);
}

void SimSession::ServeScreenshotRequests() {
  for (const std::string& path : platform().TakeScreenshotRequests()) Screenshot(path);
}

Block* SimSession::PieceInSlot(int slot) {
  if (Manager::instance == nullptr) return nullptr;
  for (Block* piece : Manager::instance->blocks)
    if (piece != nullptr && piece->idPosInBot == slot) return piece;
  return nullptr;
}

bool SimSession::PieceAtRest(const Block* piece) {
  const engine::Vector3 at = piece->transform()->position();
  const float slotX = Data::POS_BLOCK_BOT[static_cast<size_t>(piece->idPosInBot)];
  return std::fabs(at.x - slotX) < kRestTolerance && std::fabs(at.y - piece->posY) < kRestTolerance;
}

engine::Vector3 SimSession::CellWorldPosition(int row, int column) {
  const engine::Vector3 local = Data::MatrixToPos(row, column);
  Cells* board = Cells::instance;
  if (board == nullptr || board->transformsCells.empty() || board->transformsCells[0].empty()) return local;
  engine::Transform* boardSpace = board->transformsCells[0][0]->parent();
  return boardSpace != nullptr ? boardSpace->TransformPoint(local) : local;
}

}  // namespace sim
