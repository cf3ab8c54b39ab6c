/*
 * Runs the menu screen from intro to play scene. Awake calls Data::InitStatic() before Start and
 * EffectIn read Data, and isEndEffect lets a variant through only after the last intro tween has
 * ended. A choice then sets off a chain of timed steps: GotoGame stores it, EffectOut runs 0.4 s
 * later, FadeToPlayScene 1.4 s after that, and the scene loads once the 0.5 s fade is done, about
 * 2.3 s after the tap. Data::idPopup tells HandleBackKey which panel is open.
 */
#include "game/menu/Menu.h"

#include "game/board/Data.h"
#include "game/flow/FlowSeams.h"
#include "game/presentation/MusicManager.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kFrameRate = 60;
constexpr float kMusicVolume = 1.0f;
constexpr int kSettingPopup = 1;
constexpr float kOutroDelaySeconds = 0.4f;
constexpr int kFirstVariant = 8, kClassic = 8, kLastVariant = 11;
constexpr int kShowLeaderboard = 2;
// The mascot and title tweens in EffectOut end at 0.4 + 1.0 = 1.4 s, so the fade starts just as
// they finish; if they get longer, this has to follow.
constexpr float kFadeDelaySeconds = 1.4f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kTopRestY = -160;
// Where the mascot flies to as it grows on the way out.
constexpr engine::Vector2 kCharacterExit{700, -315};

using tween::Ease;

// Grows from the scale the rect already has, as no start scale is set here; OutBack overshoots 1
// slightly before settling.
tween::TweenHandle ScaleIn(engine::RectTransform* rect, float duration, float delay) {
  return tween::DOScale(rect->transform(), 1.0f, duration).SetDelay(delay).SetEase(Ease::OutBack);
}

tween::TweenHandle ScaleOut(engine::RectTransform* rect, float duration, float delay) {
  return tween::DOScale(rect->transform(), 0.0f, duration).SetDelay(delay).SetEase(Ease::InBack);
}

}  // namespace

void Menu::Awake() { Data::InitStatic(); }

void Menu::Start() {
  ServiceSeams& services = ServiceSeams::Current();
  services.analytics.Begin();
  MusicManager* music = MusicManager::instance;
  // A track that is already playing is left to run on instead of being started over.
  if (Data::isMusic == 1 && music != nullptr && !music->IsPlaying(music->audioSourceBG))
    music->Play(music->audioSourceBG, kMusicVolume);
  isEndEffect = false;
  EffectIn();
  services.adMobController.HideBanner();
  engine::Application::set_targetFrameRate(kFrameRate);
}

void Menu::EffectIn() {
  tween::DOAnchorPosY(character, 0, 0.8f).SetEase(Ease::OutBack);
  tween::DOAnchorPosY(top, kTopRestY, 0.5f).SetDelay(0.2f);
  tween::DOAnchorPosY(bottom, 0, 0.3f).SetDelay(0.2f);
  ScaleIn(title, 1.0f, 0.3f);
  for (engine::RectTransform* locked : {buttonBomb, buttonRotate, button1010}) ScaleIn(locked, 1.0f, 0.3f);
  if (Data::countHelp > 0) {
    ScaleIn(buttonRotate, 1.0f, 0.7f);
    ScaleIn(button1010, 1.0f, 0.5f);
    ScaleIn(buttonBomb, 1.0f, 0.7f);
  } else {
    // Until the tutorial is done only the classic 8 x 8 game can be started.
    for (engine::RectTransform* locked : {buttonBomb, buttonRotate, button1010}) locked->gameObject()->SetActive(false);
  }
  ScaleIn(button88, 1.0f, 0.5f);
  ScaleIn(buttonRank, 1.0f, 0.8f);
  ScaleIn(buttonRate, 1.0f, 1.0f);
  ScaleIn(buttonShare, 1.0f, 1.2f);
  // The setting button is the last to finish, at 1.4 + 1.0 = 2.4 s, so its completion opens the
  // menu for a choice; the Ref covers a menu destroyed before then.
  engine::Ref<Menu> self(this);
  ScaleIn(buttonSetting, 1.0f, 1.4f).OnComplete([self] {
    if (self) self->isEndEffect = true;
  });
}

void Menu::GotoGame(int typeBlock) {
  if (!isEndEffect) return;
  // Lowered at once, so a second tap during the outro cannot change the variant or start the chain
  // again.
  isEndEffect = false;
  Data::idTypeGame = typeBlock;
  Data::Init();
  tween::DelayedCall(kOutroDelaySeconds, [this] { EffectOut(); }, this);
}

void Menu::EffectOut() {
  for (engine::RectTransform* small : {buttonRank, buttonRate, buttonShare, buttonSetting}) ScaleOut(small, 0.6f, 0);
  if (Data::countHelp > 0) {
    ScaleOut(buttonRotate, 0.4f, 0);
    ScaleOut(button1010, 0.6f, 0);
    ScaleOut(buttonBomb, 0.4f, 0);
  }
  ScaleOut(button88, 0.8f, 0.3f);
  tween::DOScale(character->transform(), 2.0f, 1.0f).SetDelay(0.4f);
  tween::DOAnchorPos(character, kCharacterExit, 1.0f).SetDelay(0.4f);
  ScaleOut(title, 1.0f, 0.4f);
  for (engine::RectTransform* variant : {buttonBomb, buttonRotate, button1010}) ScaleOut(variant, 0.8f, 0.3f);
  tween::DelayedCall(kFadeDelaySeconds, [this] { FadeToPlayScene(); }, this);
}

void Menu::FadeToPlayScene() {
  // Without a cover image the scene opens at once, with no fade.
  if (blackIn == nullptr) {
    engine::World::Current().LoadScene(PLAY_SCENE);
    return;
  }
  blackIn->gameObject()->SetActive(true);
  tween::DOColor(blackIn, engine::Color::black(), kFadeSeconds).OnComplete([] {
    engine::World::Current().LoadScene(PLAY_SCENE);
  });
}

void Menu::SettingClick() {
  Data::idPopup = kSettingPopup;
  FlowSeams::Current().setting.SetActive(true);
}

void Menu::RankClick() {
  // Until a variant is chosen the panel shows the classic board, as its title says: the request
  // must name that board and carry its best, not those of no variant.
  if (Data::idTypeGame < kFirstVariant || Data::idTypeGame > kLastVariant) {
    // Reached with an id outside 8 to 11, such as 0; a 10 left by an earlier game stays.
    Data::idTypeGame = kClassic;
    Data::Init();
  }
  ServiceSeams::Current().dataServer.Request(kShowLeaderboard);
}

void Menu::RateClick() { ServiceSeams::Current().webPages.OpenAppDetails(); }

void Menu::ShareClick() { ServiceSeams::Current().share.ShareClick(false); }

void Menu::Update() { HandleBackKey(); }

void Menu::HandleBackKey() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  FlowSeams& seams = FlowSeams::Current();
  // The number names the open panel: 4 and 5 are parts of the leaderboard that close separately, 6
  // swallows the key, and a number not listed quits the game, so a new panel needs its own case.
  switch (Data::idPopup) {
    case 1: seams.setting.ResumeButton(); break;
    case 3: seams.leaderBoard.Hide(); break;
    case 4: seams.leaderBoard.SetActiveNoti(false); break;
    case 5: seams.leaderBoard.SetActiveRename(false); break;
    case 6: break;
    default: engine::Application::Quit(); break;
  }
}
