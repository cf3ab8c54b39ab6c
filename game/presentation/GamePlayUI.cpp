/*
 * Fills the in-game counter slots of FlowSeams and animates the two numbers. SetScore and SetBest
 * both go through CountTo, which reads and writes a number by member pointers and keeps one
 * running tween per counter, in scoreCount or bestCount. ResetScore stops both and shows its
 * values at once.
 */
#include "game/presentation/GamePlayUI.h"

#include <string>

#include "game/board/Data.h"
#include "game/flow/FlowSeams.h"
#include "game/presentation/Setting.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/SingleInstance.h"

namespace {

// Counts a shown number to `end` through its setter, replacing a count still running.
tween::TweenHandle CountTo(tween::TweenHandle& running, GamePlayUI* owner, int (GamePlayUI::*get)() const,
                           void (GamePlayUI::*set)(int), int end, float seconds) {
  running.Kill();
  // The tween starts from the number on show: a count from 40 to 100 that is replaced at 70 by a
  // target of 120 goes on from 70. Storing the handle in the caller's field lets the next call
  // stop this one.
  running = tween::To([owner, get] { return (owner->*get)(); }, [owner, set](int v) { (owner->*set)(v); }, end,
                      seconds, owner);
  return running;
}

}  // namespace

void GamePlayUI::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  auto& slots = FlowSeams::Current().gamePlayUI;
  slots.SetScore.Fill([this](int value) { SetScore(value); }, this);
  slots.SetBest.Fill([this](int value) { SetBest(value); }, this);
  slots.ResetScore.Fill([this] { ResetScore(); }, this);
  slots.SettingClick.Fill([this] { SettingClick(); }, this);
  SetScoreShown(0);
  SetBestShown(0);
}

void GamePlayUI::OnDestroy() { engine::ReleaseInstance(instance, this); }

void GamePlayUI::SetScoreShown(int value) {
  score = value;
  if (txtScore != nullptr) txtScore->text = std::to_string(value);
}

void GamePlayUI::SetBestShown(int value) {
  bestScore = value;
  if (txtBest != nullptr) txtBest->text = std::to_string(value);
}

void GamePlayUI::SetScore(int value) {
  CountTo(scoreCount, this, &GamePlayUI::Score, &GamePlayUI::SetScoreShown, value, COUNT_SECONDS);
}

void GamePlayUI::SetBest(int value) {
  CountTo(bestCount, this, &GamePlayUI::Best, &GamePlayUI::SetBestShown, value, COUNT_SECONDS);
}

void GamePlayUI::ResetScore() {
  // A count still running would otherwise carry the old game's number over the reset.
  scoreCount.Kill();
  bestCount.Kill();
  // Falls back to 0 when no best is stored under this key.
  const int stored = Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0);
  SetScoreShown(0);
  SetBestShown(stored);
}

void GamePlayUI::SettingClick() {
  if (Data::isPauseGame || Data::isPlayEffect) return;
  // Both flags go up before the panel opens, so a second tap stops at the check above.
  Data::isPlayEffect = true;
  Data::idPopup = 1;
  Data::isPauseGame = true;
  if (Setting::instance != nullptr) Setting::instance->SetActive(true);
}
