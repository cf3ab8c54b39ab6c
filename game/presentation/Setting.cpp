/*
 * Flips the sound and music switches and opens or closes the panel's frame. The switch states live
 * in Data and are copied to the preferences after each press. Awake fills flow seams, so that
 * other code can open or resume without a pointer to this component. Resume and restart clear the
 * pause state in Data and then close through SetActive, which also tells the countdown in a timed
 * game.
 */
#include "game/presentation/Setting.h"

#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/PanelMotion.h"
#include "game/services/ServiceSeams.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/SingleInstance.h"

namespace {

constexpr int RANK_SHOW_LEADERBOARD = 2;
constexpr float MUSIC_VOLUME = 1.0f;

void Store(const std::string& key, int value) {
  Utilities::PlayerPrefs::SetInt(key, value);
  Utilities::PlayerPrefs::Flush();
}

}  // namespace

void Setting::Awake() {
  // A second copy leaves here, before it could put its own callbacks into the slots.
  if (!engine::ClaimInstance(instance, this)) return;
  FlowSeams& seams = FlowSeams::Current();
  seams.setting.ResumeButton.Fill([this] { ResumeButton(); }, this);
  seams.setting.SetActive.Fill([this](bool isActive) { SetActive(isActive); }, this);
  ShowSwitches();
}

void Setting::OnDestroy() { engine::ReleaseInstance(instance, this); }

void Setting::ShowSwitches() {
  // The image is the "off" mark, so it is enabled when the switch is below 1.
  if (sprSoundOff != nullptr) sprSoundOff->set_enabled(Data::isSound < 1);
  if (sprMusicOff != nullptr) sprMusicOff->set_enabled(Data::isMusic < 1);
}

void Setting::SetActive(bool isActive) {
  // Only a scene with a countdown has one to hold: the menu's panel leaves it alone.
  FlowSeams& seams = FlowSeams::Current();
  if (VariantRules::Current().isTimed && seams.timeCount.PauseTime.IsFilled()) seams.timeCount.PauseTime(isActive);
  if (frame == nullptr) return;
  if (isActive) {
    if (blackImage != nullptr) blackImage->set_enabled(true);
    frame->SetActive(true);
    PulsePanel(frame);
    return;
  }
  // The frame stays active until the closing pulse ends. A scene change may destroy the panel
  // before that, so the callback checks a Ref before it touches a member.
  engine::Ref<Setting> self(this);
  PulsePanel(frame, [self] {
    if (!self) return;
    if (self->blackImage != nullptr) self->blackImage->set_enabled(false);
    self->frame->SetActive(false);
  });
}

void Setting::SoundButton() {
  // 0 becomes 1 and any other value becomes 0, so a press always leaves one of the two.
  Data::isSound = Data::isSound == 0 ? 1 : 0;
  ShowSwitches();
  Store(Data::KEY_SOUND, Data::isSound);
}

void Setting::MusicButton() {
  MusicManager* music = MusicManager::instance;
  engine::AudioSource* background = music != nullptr ? music->audioSourceBG : nullptr;
  if (Data::isMusic != 0) {
    Data::isMusic = 0;
    // The switch still changes and is stored when there is no music manager or background source;
    // only the playback step is skipped.
    if (background != nullptr && music->IsPlaying(background)) music->Pause(background);
  } else {
    Data::isMusic = 1;
    if (background != nullptr && !music->IsPlaying(background)) music->Play(background, MUSIC_VOLUME);
  }
  ShowSwitches();
  Store(Data::KEY_MUSIC, Data::isMusic);
}

void Setting::ClearPause() {
  Data::isPauseGame = false;
  Data::isPlayEffect = false;
  Data::idPopup = 0;
}

void Setting::ResumeButton() {
  ClearPause();
  SetActive(false);
}

void Setting::ReSetButton() {
  // The restart runs while the pause flags are still set; they are cleared only after it returns.
  if (Manager::instance != nullptr) Manager::instance->ResetButton();
  ClearPause();
  SetActive(false);
}

void Setting::HomeButton() {
  GoHome([this] { SetActive(false); });
}

void Setting::RankButton() { ServiceSeams::Current().dataServer.Request(RANK_SHOW_LEADERBOARD); }

void Setting::RateButton() { ServiceSeams::Current().webPages.OpenStorePage(); }

void Setting::Policy() { ServiceSeams::Current().webPages.OpenPrivacyPolicy(); }

void Setting::ExitButton() { engine::Application::Quit(); }
