// The controller's life: creation, the opening of the play scene, and the three buttons that
// resume, replay and restart.

#include "game/flow/Manager.h"

#include "game/board/BoardSeams.h"
#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/TipController.h"
#include "game/presentation/SoundManager.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/SingleInstance.h"

namespace {

constexpr int kFrameRate = 60;
constexpr float kFadeInSeconds = 0.5f;
constexpr float kSlideSeconds = 0.5f;

}  // namespace

void Manager::Awake() {
  engine::Application::set_targetFrameRate(kFrameRate);
  if (!engine::ClaimInstance(instance, this)) return;
  BoardSeams::Current().manager.SetScore.Fill([this](int points) { SetScore(points); }, this);
  BoardSeams::Current().manager.CheckAbilitiContinue.Fill([this] { CheckAbilitiContinue(); }, this);
}

void Manager::OnDestroy() { engine::ReleaseInstance(instance, this); }

void Manager::Start() {
  if (instance != this) return;
  if (VariantRules::Current().hasBombs && boomLayer != nullptr) boomLayer->SetActive(true);
  blocks.clear();
  score = 0;
  isSaveMe = false;
  isHighScore = false;
  FlowSeams::Current().adMobController.ShowBanner();
  EffectIn();
  // The board builds its cells 0.7 s after the start and fades them in along its diagonals;
  // the game is put on it once that wave is through.
  const float loadDelay = static_cast<float>(Data::MATRIX_N - 1) * 0.1f + 1.5f;
  tween::DelayedCall(loadDelay, [this] { LoadScene(); }, this);
}

void Manager::EffectIn() {
  auto slideIn = [this] {
    SoundManager::PlaySound("Down", 0.7f);
    if (board != nullptr) tween::DOMoveY(board, BOARD_IN_Y, kSlideSeconds).SetEase(tween::Ease::OutBack);
    if (bot != nullptr) tween::DOMoveY(bot, BOT_IN_Y, kSlideSeconds).SetEase(tween::Ease::OutBack);
    if (blackOut != nullptr) blackOut->gameObject()->SetActive(false);
  };
  if (blackOut == nullptr) {
    tween::DelayedCall(kFadeInSeconds, slideIn, this);
    return;
  }
  tween::DOFade(blackOut, 0.0f, kFadeInSeconds).SetLink(this).OnComplete(slideIn);
}

void Manager::LoadScene() {
  // A replay called before the opening got here has put its own game on the board.
  if (isGameLoaded) return;
  // Cleared first: a saved game with no move left ends or offers the second chance while it
  // loads, and what that sets must stand.
  Data::isPauseGame = false;
  Data::isPlayEffect = false;
  Data::idPopup = 0;
  if (Data::countHelp <= 3) ReadFile();
  // ReadFile ends the tutorial when its step cannot be read; the game is then an ordinary one.
  if (Data::countHelp <= 3)
    SetGuilHand(true);
  else
    LoadGameData();
  isGameLoaded = true;

  if (TipController::IsDue() && !Data::isGameOver && Data::idPopup == 0) FlowSeams::Current().tipController.SetActive(true);
  BlocksIn();
}

void Manager::ResumeButton() {
  Data::isPauseGame = false;
  Data::isPlayEffect = false;
  Data::idPopup = 0;
}

void Manager::RePlayButton() {
  Data::isPlayEffect = true;
  // Completing every tween also runs the delayed deal of a replay still under way; the pieces
  // of the game being left, or of that deal, go with the board's contents, so the new game
  // starts from an empty tray whoever calls this and however often.
  engine::Ref<Manager> self(this);
  tween::KillAll(true);
  // One of them may have been the way home: called between frames, that leaves the scene at
  // once, and there is no game left to replay.
  if (!self) return;
  ResetBlock();
  if (Cells::instance != nullptr) Cells::instance->ResetCells();
  Data::isPlayEffect = false;
  Data::idPopup = 0;
  Data::isPauseGame = false;
  Data::isGameOver = false;
  countStep = 0;
  isGameLoaded = true;
  ResetStart();
}

void Manager::ResetButton() {
  Data::isPlayEffect = true;
  Data::isPauseGame = false;
  Data::isGameOver = false;
  Utilities::PlayerPrefs::DeleteKey(Data::KEY_GAME_DATA);
  Utilities::PlayerPrefs::Flush();
  const bool anyOccupied = Cells::instance != nullptr && Cells::instance->EatCells();
  ResetGame(!anyOccupied);
  if (Cells::instance != nullptr) Cells::instance->ResetUnique();
}
