/*
 * Runs the panel that Manager opens through the saveMe seam when no piece fits, and carries the
 * player's answer on to an advertisement or to the end of the game. Data::idPopup tells the
 * buttons whether the panel takes taps, and isWatching_ is set from accepting until the
 * advertisement closes. A reward report closes the panel but leaves isWatching_ set; the close
 * report clears it and resumes the animations.
 */
#include "game/flow/SaveMe.h"

#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/MusicManager.h"
#include "game/services/AdMobController.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kPopupSaveMe = 7;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;
constexpr float kMusicVolume = 1.0f;

void PauseCountdown(bool isPause) {
  if (VariantRules::Current().isTimed) FlowSeams::Current().timeCount.PauseTime(isPause);
}

// From one music to the other: the one playing is paused, the other starts.
void SwitchMusic(bool toSecondChance) {
  MusicManager* music = MusicManager::instance;
  if (music == nullptr) return;
  music->Pause(toSecondChance ? music->audioSourceBG : music->audioSourceSave);
  music->Play(toSecondChance ? music->audioSourceSave : music->audioSourceBG, kMusicVolume);
}

}  // namespace

void SaveMe::Awake() {
  // A rejected copy returns before filling the seam, so Show and Hide stay bound to the first
  // panel.
  if (!engine::ClaimInstance(instance, this)) return;
  FlowSeams& seams = FlowSeams::Current();
  seams.saveMe.Show.Fill([this] { Show(); }, this);
  seams.saveMe.Hide.Fill([this] { Hide(); }, this);
}

void SaveMe::OnDestroy() { engine::ReleaseInstance(instance, this); }

void SaveMe::OnEnable() {
  if (instance != this) return;
  services::Advertising& ads = services::Services::Current().ads();
  rewardedSubscription_ = ads.SubscribeRewardedVideoCompleted(
      [this](const std::string& network, const std::string& placement) { RewardedAdCompletedHandler(network, placement); });
  closedSubscription_ = ads.SubscribeClosed([this] { OnAdvertisementClosed(); });
}

void SaveMe::OnDisable() {
  services::Services& services = services::Services::Current();
  services.UnsubscribeAds(rewardedSubscription_);
  services.UnsubscribeAds(closedSubscription_);
  rewardedSubscription_ = closedSubscription_ = 0;
}

void SaveMe::Show() {
  PauseCountdown(true);
  SwitchMusic(true);
  if (imageShadow != nullptr) imageShadow->set_enabled(true);
  if (txtNoVideo != nullptr) txtNoVideo->SetActive(false);
  if (Frame != nullptr) Frame->gameObject()->SetActive(true);
  Pulse(false);
  Data::idPopup = kPopupSaveMe;
}

// idPopup drops to 0 at once while the frame stays visible for its closing pulse, so both buttons
// ignore taps in that time.
void SaveMe::Hide() {
  PauseCountdown(false);
  SwitchMusic(false);
  Pulse(true);
  Data::idPopup = 0;
}

void SaveMe::Pulse(bool hideWhenDone) {
  if (Frame == nullptr) return;
  tween::TweenHandle pulse = tween::DOScale(Frame->transform(), kPulseScale, kPulseSeconds).SetLoops(2, tween::LoopType::Yoyo);
  if (!hideWhenDone) return;
  // The panel may be destroyed before the pulse ends, so the callback tests a reference instead of
  // using this.
  engine::Ref<SaveMe> self(this);
  pulse.OnComplete([self] {
    if (!self) return;
    if (self->Frame != nullptr) self->Frame->gameObject()->SetActive(false);
    if (self->imageShadow != nullptr) self->imageShadow->set_enabled(false);
  });
}

void SaveMe::ButtonOK() {
  if (Data::idPopup != kPopupSaveMe || isWatching_) return;
  services::Advertising& ads = services::Services::Current().ads();
  if (!ads.IsRewardedVideoAvailable()) {
    if (txtNoVideo != nullptr) txtNoVideo->SetActive(true);
    return;
  }
  if (txtNoVideo != nullptr) txtNoVideo->SetActive(false);
  // Set before the advertisement is requested, so a report that arrives during the call already
  // passes the isWatching_ test in the handlers.
  isWatching_ = true;
  Data::isViewVideo = true;
  ads.ShowRewardedVideo();
  if (AdMobController::instance != nullptr) AdMobController::instance->ShowReward();
}

void SaveMe::ButtonNoThank() {
  // A second tap while the panel closes would run the end of the game twice.
  if (Data::idPopup != kPopupSaveMe || isWatching_) return;
  Hide();
  if (Manager::instance == nullptr) return;
  Manager::instance->SetTxtEnd(true, true);
  Manager::instance->GameOverFunction();
}

void SaveMe::RewardedAdCompletedHandler(const std::string&, const std::string&) {
  if (!isWatching_) return;
  if (AdMobController::instance != nullptr) AdMobController::instance->Reward();
  Hide();
}

// Closed after the reward or before it: the animations that accepting paused go on.
void SaveMe::OnAdvertisementClosed() {
  if (!isWatching_) return;
  // idPopup is left alone: after a reward Hide has already zeroed it, and without one it is still
  // 7, so both buttons respond again.
  isWatching_ = false;
  Data::isViewVideo = false;
  tween::PlayAll();
}
