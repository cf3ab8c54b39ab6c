#pragma once
// The play scene "GamePlay" booted on the headless backend, as a returning player opens it
// from the menu: a preference store in a folder that outlives the world (so a second boot reads
// what the first one wrote), the menu's start-up calls, then the scene, stepped past its opening.
// Pieces are dragged with real touches; the calls the controller makes into panels that are not
// in the scene are recorded through their seams.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/GameData.h"
#include "game/flow/Manager.h"
#include "game/presentation/NamedButton.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "platform/backend/common/TemporaryFolder.h"
#include "scenes/GamePlayScene.h"

// Past the opening: the game is loaded at 2.2 s (2.4 s on the large board), the pieces have
// slid into the tray 0.5 s later.
inline constexpr float kOpeningSeconds = 3.0f;
inline constexpr float kLiftAboveFinger = 2.6f;

class PlayScene : public ::testing::Test {
 protected:
  // What happens to the store before the scene opens (a saved game, a best score...).
  using StoreSetUp = std::function<void()>;

  void TearDown() override { app_.reset(); }

  // A player who has finished the tutorial.
  static void TutorialDone() { Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, 4); }

  void Boot(int variant, const StoreSetUp& store = TutorialDone, float run = kOpeningSeconds) {
    app_.reset();
    engine::WorldConfig config;
    config.persistentDataPath = persistent_.path();
    config.dataPath = dataPath;
    config.randomSeed = 1234;
    config.developerKeys = developerKeys;
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    app_ = std::make_unique<headless::HeadlessApp>(config);
    Utilities::PlayerPrefs::Configure({});
    static const bool registered = (RegisterGamePlayScene(), true);
    (void)registered;
    Data::idTypeGame = variant;
    Data::Init();
    if (store) store();
    Utilities::PlayerPrefs::Flush();
    Data::InitStatic();
    app_->world().LoadScene("GamePlay");
    if (recordPanels) RecordPanels();
    app_->Run(run);
  }

  // Writes a saved game of the variant chosen last (keys follow Data::Init).
  static void StoreGame(const GameData& game) {
    Utilities::PlayerPrefs::SetString(Data::KEY_GAME_DATA, game.ToJsonText());
  }

  // What an app started now would find on disk.
  static void ReloadStoreFromDisk() { Utilities::PlayerPrefs::Configure({}); }

  Manager& manager() { return *Manager::instance; }
  Cells& cells() { return *Cells::instance; }
  headless::HeadlessApp& app() { return *app_; }

  Block* InSlot(int slot) {
    for (Block* block : manager().blocks)
      if (block->idPosInBot == slot) return block;
    return nullptr;
  }

  int OccupiedCells() {
    int count = 0;
    for (int i = 0; i < Data::MATRIX_N; ++i)
      for (int j = 0; j < Data::MATRIX_N; ++j) count += cells().IsActiveCell(i, j) ? 1 : 0;
    return count;
  }

  // Presses the piece, waits for the lift, moves the finger so that the piece's anchor square
  // lies over cell (i, j), and lets go there.
  void DropPiece(Block* block, int i, int j) {
    const engine::Vector3 start = block->transform()->position();
    Touch(start, engine::TouchPhase::Began);
    for (int frame = 0; frame < 8; ++frame) Touch(start, engine::TouchPhase::Stationary);
    const engine::Vector3 anchor = block->trans[0]->localPosition() * Data::SCALE_MOVE;
    const engine::Vector3 cell = Data::MatrixToPos(i, j);
    const engine::Vector3 finger(cell.x - anchor.x, cell.y - anchor.y - kLiftAboveFinger, 0);
    Touch(finger, engine::TouchPhase::Moved);
    Touch(finger, engine::TouchPhase::Ended);
  }

  void Touch(engine::Vector3 world, engine::TouchPhase phase) {
    app_->SetTouchAtWorld(world, phase);
    app_->Step();
  }

  void Tap(engine::Vector3 world) {
    Touch(world, engine::TouchPhase::Began);
    Touch(world, engine::TouchPhase::Ended);
  }

  // A finger on the middle of a named button ("PANEL/BUTTON"), lifted on the next frame.
  void TapButton(const std::string& name) {
    NamedButton* button = FindReachableButton(name);
    ASSERT_NE(button, nullptr) << name << " is not reachable";
    const engine::Vector2 centre = *button->ScreenCentre();
    app_->SetTouch(centre, engine::TouchPhase::Began);
    app_->Step();
    app_->SetTouch(centre, engine::TouchPhase::Ended);
    app_->Step();
  }

  // On the board of AlmostOverGame: the square goes on (0, 0), the second chance it offers is
  // declined, and the game-over panel slides up (a 2.5 s wait, a 0.5 s slide).
  void EndTheGameDecliningTheSecondChance() {
    DropPiece(InSlot(0), 0, 0);
    app_->Run(0.5f);
    TapButton("SaveMe/NoThank");
    app_->Run(3.2f);
  }

  static bool PanelShown(const std::string& panel) {
    for (const std::string& shown : ShownPanels())
      if (shown == panel) return true;
    return false;
  }

  void PressKey(engine::KeyCode key) {
    app_->PressKey(key);
    app_->Step();
  }

  std::vector<std::string> SoundsPlayed() const {
    std::vector<std::string> names;
    for (const auto& sound : app_->platform().playedSounds()) names.push_back(sound.name);
    return names;
  }
  bool Played(const std::string& name) const {
    for (const auto& sound : app_->platform().playedSounds())
      if (sound.name == name) return true;
    return false;
  }

  double Now() const { return app_->world().time().unscaledTime; }

  // Calls into the panels, one line each ("gameOver.SetActive 1 0").
  std::vector<std::string> panelCalls;
  // The app's data folder; empty for the build's.
  std::string dataPath;
  bool developerKeys = false;
  std::string PersistentPath() const { return persistent_.path(); }
  // false: the scene's panels answer the calls themselves.
  bool recordPanels = true;
  int screenWidth = 720, screenHeight = 1280;

 private:
  // A seam that a panel of the scene has filled is left to that panel.
  template <class Slot, class Operation>
  static void RecordIfAbsent(Slot& slot, Operation operation) {
    if (!slot.IsFilled()) slot.Fill(std::move(operation));
  }
  // The counters, the end-of-game panels and the settings panel are recorded over, so that
  // these tests see the controller's calls to them rather than what the panels then do.
  template <class Slot, class Operation>
  static void RecordOver(Slot& slot, Operation operation) {
    slot.Fill(std::move(operation));
  }

  void RecordPanels() {
    FlowSeams& seams = FlowSeams::Current();
    auto log = [this](std::string line) { panelCalls.push_back(std::move(line)); };
    RecordOver(seams.gameOver.SetActive, [log](bool isActive, bool isHigh) {
      log("gameOver.SetActive " + std::to_string(isActive) + " " + std::to_string(isHigh));
    });
    RecordOver(seams.gameOver.SetScore, [log](int score) { log("gameOver.SetScore " + std::to_string(score)); });
    RecordOver(seams.gameOver.SetBest, [log](int best) { log("gameOver.SetBest " + std::to_string(best)); });
    RecordOver(seams.gameOver.ResetScore, [log] { log("gameOver.ResetScore"); });
    RecordOver(seams.gameOver.ReSetButton, [log] { log("gameOver.ReSetButton"); });
    RecordOver(seams.gamePlayUI.SettingClick, [log] { log("gamePlayUI.SettingClick"); });
    RecordOver(seams.setting.ResumeButton, [log] { log("setting.ResumeButton"); });
    RecordOver(seams.highScore.SetActive, [log](bool isActive, int score) {
      log("highScore.SetActive " + std::to_string(isActive) + " " + std::to_string(score));
    });
    RecordIfAbsent(seams.tipController.SetActive, [log](bool isActive) { log("tipController.SetActive " + std::to_string(isActive)); });
    RecordIfAbsent(seams.leaderBoard.Hide, [log] { log("leaderBoard.Hide"); });
    RecordIfAbsent(seams.leaderBoard.SetActiveNoti, [log](bool isActive) { log("leaderBoard.SetActiveNoti " + std::to_string(isActive)); });
    RecordIfAbsent(seams.leaderBoard.SetActiveRename, [log](bool isActive) { log("leaderBoard.SetActiveRename " + std::to_string(isActive)); });
  }

  backend::TemporaryFolder persistent_{"vantor-flow"};
  std::unique_ptr<headless::HeadlessApp> app_;
};

// A board row by row from the bottom: '#' a filled cell (jewel 0), '.' an empty one.
inline std::vector<GameData::CellData> BoardFromRows(const std::vector<std::string>& rowsTopFirst) {
  std::vector<GameData::CellData> cells;
  const int n = static_cast<int>(rowsTopFirst.size());
  for (int i = 0; i < n; ++i) {
    const std::string& row = rowsTopFirst[static_cast<size_t>(n - 1 - i)];
    for (int j = 0; j < static_cast<int>(row.size()); ++j)
      if (row[static_cast<size_t>(j)] == '#') cells.emplace_back(i, j, 0, 1, 0, 0);
  }
  return cells;
}

inline GameData SavedGame(int score, std::vector<GameData::CellData> cells, std::vector<GameData::BlockData> blocks) {
  GameData game;
  game.score = score;
  game.cells = std::move(cells);
  game.blocks = std::move(blocks);
  return game;
}

// After a single square goes on (0, 0) nothing fits: the holes left are (0, 1) and (1, 0), and
// the other piece is the 3 x 3 square. No line completes.
inline const std::vector<std::string> kAlmostFull = {"########", "########", "########", "########",
                                                     "########", "########", ".#######", "..######"};

// 100 points on the almost full board, the single square in slot 0 and the 3 x 3 square in
// slot 2: the square on (0, 0) makes 101 and the dead end.
inline GameData AlmostOverGame() { return SavedGame(100, BoardFromRows(kAlmostFull), {{0, 0, 1}, {13, 2, 3}}); }
