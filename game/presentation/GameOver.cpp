/*
 * Fills the game-over slots of FlowSeams and runs the panel's counts and buttons. Each count
 * starts from the number now shown, so ResetScore has to come first for a count from zero. SetBest
 * also stores its target, because SetActive with isHigh opens the new-best panel half a second
 * later, while a two-second count may still be running. ReSetButton restarts the game and then
 * closes the panel.
 */
#include "game/presentation/GameOver.h"

#include <string>

#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/HighScore.h"
#include "game/presentation/PanelMotion.h"
#include "game/presentation/SoundManager.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/SingleInstance.h"

namespace {

constexpr const char* kStepTimer = "StepTime";

void ShowNumber(engine::Text* text, int value) {
  if (text == nullptr) return;
  text->text = std::to_string(value);
  // Six digits and more need the smaller size to stay inside the panel; it is never set back.
  if (value >= GameOver::SMALL_FONT_FROM) text->fontSize = GameOver::SMALL_FONT_SIZE;
}

}  // namespace

void GameOver::Awake() {
  // A second copy returns here, before it could take the slots over from the first.
  if (!engine::ClaimInstance(instance, this)) return;
  auto& slots = FlowSeams::Current().gameOver;
  slots.ResetScore.Fill([this] { ResetScore(); }, this);
  slots.SetActive.Fill([this](bool isActive, bool isHigh) { SetActive(isActive, isHigh); }, this);
  slots.SetScore.Fill([this](int value) { SetScore(value); }, this);
  slots.SetBest.Fill([this](int value) { SetBest(value); }, this);
  slots.ReSetButton.Fill([this] { ReSetButton(); }, this);
}

void GameOver::OnDestroy() { engine::ReleaseInstance(instance, this); }

void GameOver::SetScoreShown(int value) {
  score = value;
  ShowNumber(txtScore, value);
}

void GameOver::SetBestShown(int value) {
  bestScore = value;
  ShowNumber(txtHighScore, value);
}

void GameOver::ResetScore() {
  SetScoreShown(0);
  SetBestShown(0);
}

void GameOver::SetScore(int value) {
  // The ticks start at once and go on until the count completes and cancels them by name.
  InvokeRepeating(kStepTimer, [this] { StepTime(); }, 0, TICK_SECONDS);
  engine::Ref<GameOver> self(this);
  tween::To([this] { return score; }, [this](int v) { SetScoreShown(v); }, value, COUNT_SECONDS, this)
      .OnComplete([self] {
        if (self) self->CancelInvoke(kStepTimer);
      });
}

// Has to be called before the half-second wait in SetActive ends, since bestTarget is read then.
void GameOver::SetBest(int value) {
  bestTarget = value;
  tween::To([this] { return bestScore; }, [this](int v) { SetBestShown(v); }, value, COUNT_SECONDS, this);
}

void GameOver::StepTime() { SoundManager::PlaySound("score", 0.8f); }

void GameOver::SetActive(bool isActive, bool isHigh) {
  ServiceSeams& services = ServiceSeams::Current();
  services.rating.ShowRatePopup();
  services.rating.AddCustomEvent();
  if (frame == nullptr) return;
  if (!isActive) {
    // The frame stays active until the closing pulse ends; hiding it sooner would cut the pulse
    // off.
    engine::Ref<engine::GameObject> shown(frame);
    PulsePanel(frame, [shown] {
      if (shown) shown->SetActive(false);
    });
    return;
  }
  if (title != nullptr) {
    title->sprite = VariantRules::Current().Pick(title88, title1010, titleTime, titleBomb);
    // Sizes the image to the sprite just picked, so this must follow the assignment.
    title->SetNativeSize();
  }
  frame->SetActive(true);
  PulsePanel(frame);
  if (!isHigh) return;
  tween::DelayedCall(
      NEW_BEST_DELAY_SECONDS,
      [this] {
        // The best the count is heading for, whether or not it has got there yet.
        const int best = bestTarget;
        SoundManager::PlaySound("newbest", 0.6f);
        if (HighScore::instance != nullptr) HighScore::instance->SetActive(true, best);
        engine::PlayerPrefs::SetInt(Data::KEY_LAST_NEW_BEST, best);
        engine::PlayerPrefs::Save();
      },
      this);
}

void GameOver::HomeButton() { GoHome(); }

void GameOver::ReSetButton() {
  ServiceSeams::Current().adMobController.ShowInterstitial();
  if (Manager::instance != nullptr) Manager::instance->RePlayButton();
  // Lowers the two flags that GamePlayUI::SettingClick checks, so the settings button answers
  // again in the new game.
  Data::isPauseGame = false;
  Data::isPlayEffect = false;
  Data::idPopup = 0;
  SetActive(false, false);
}

void GameOver::RateButton() {}

void GameOver::RankButton() {}

void GameOver::ShareButton() { ServiceSeams::Current().share.ShareClick(false); }
