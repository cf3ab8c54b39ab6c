#pragma once
// The calls the play controller makes into components that are not part of the game flow's
// core: the panels and counters of the play screen, the countdown, the second-chance offer,
// the tip panel, the banner advertisement and the board operations of the tokens. Each is a
// slot named after the component and its operation; the component fills its slots when it is
// created, and the controller calls them without knowing the component's type. An empty slot
// does nothing (a query answers 0): a scene without the countdown simply has no countdown.
// The slots belong to the current world, so a new world starts with all of them empty.

#include <optional>

#include "game/board/BoardSeams.h"

struct FlowSeams {
  explicit FlowSeams(engine::World&) {}
  // The slots of the current world.
  static FlowSeams& Current();

  // The score and best counters of the play screen and its settings button.
  struct GamePlayUISlots {
    Seam<void(int score)> SetScore;
    Seam<void(int bestScore)> SetBest;
    Seam<void()> ResetScore;
    Seam<void()> SettingClick;
  } gamePlayUI;

  struct GameOverSlots {
    Seam<void()> ResetScore;
    Seam<void(bool isActive, bool isHigh)> SetActive;
    Seam<void(int score)> SetScore;
    Seam<void(int bestScore)> SetBest;
    Seam<void()> ReSetButton;
  } gameOver;

  struct HighScoreSlots {
    Seam<void(bool isActive, int score)> SetActive;
  } highScore;

  struct SettingSlots {
    Seam<void(bool isActive)> SetActive;  // the menu's settings button opens the panel
    Seam<void()> ResumeButton;
  } setting;

  struct LeaderBoardSlots {
    Seam<void()> Hide;
    Seam<void(bool isActive)> SetActiveNoti;
    Seam<void(bool isActive)> SetActiveRename;
  } leaderBoard;

  // The second-chance offer. With no panel to show it, the controller declines it at once.
  struct SaveMeSlots {
    Seam<void()> Show;
    Seam<void()> Hide;
  } saveMe;

  struct TimeCountSlots {
    Seam<void(bool isActive, float countTimeLeft)> SetActive;
    Seam<void(bool isPause)> PauseTime;
    // The seconds left, or nothing when the scene has no countdown.
    Seam<std::optional<float>()> countTimeLeft;
  } timeCount;

  struct TipControllerSlots {
    Seam<void(bool isActive)> SetActive;
  } tipController;

  struct AdMobControllerSlots {
    Seam<void()> ShowBanner;
  } adMobController;

  // The board's token operations: placing new tokens after a move, the bomb countdown, and
  // putting a token back on a cell when a saved game or a tutorial step is restored.
  struct CellsTokenSlots {
    Seam<bool()> SetActiveBomb;  // true when a bomb was placed
    Seam<bool()> CheckExplose;   // true when a bomb went off
    Seam<void(int max)> SetActiveRocket;
    Seam<void(int max)> SetActiveAddTime;
    Seam<void(int i, int j, int count)> CreateBomb;
    Seam<void(int i, int j)> CreateRocket;
    Seam<void(int i, int j, int time)> CreateAddTime;
  } cells;

  struct PoolsRocketSlots {
    Seam<void()> PoolObject;  // removes every board rocket, without launching it
  } poolsRocket;
};
