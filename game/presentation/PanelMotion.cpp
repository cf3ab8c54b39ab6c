/*
 * Runs the shared panel pulse and the walk back to the menu. GoHome works in a fixed order, and
 * the menu loads either when its fade completes or at once when there is no black image to fade.
 */
#include "game/presentation/PanelMotion.h"

#include "game/board/Data.h"
#include "game/flow/Manager.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/World.h"

tween::TweenHandle PulsePanel(engine::GameObject* frame, std::function<void()> onComplete) {
  // Two yoyo loops make one trip out and one back, so the whole pulse takes 0.4 s.
  tween::TweenHandle pulse =
      tween::DOScale(frame->transform(), PANEL_PULSE_SCALE, PANEL_PULSE_SECONDS).SetLoops(2, tween::LoopType::Yoyo);
  if (onComplete) pulse.OnComplete(std::move(onComplete));
  return pulse;
}

void GoHome(const std::function<void()>& beforeFade) {
  ServiceSeams::Current().adMobController.ShowInterstitial();
  // This has to come before the fade below is started, or it would stop the fade and the menu
  // would never load.
  tween::KillAll(false);
  Manager* manager = Manager::instance;
  // A game that is already over is not saved.
  if (!Data::isGameOver && manager != nullptr) manager->SaveGameData();
  if (beforeFade) beforeFade();
  engine::Image* blackOut = manager != nullptr ? manager->blackOut : nullptr;
  if (blackOut == nullptr) {
    engine::World::Current().LoadScene(MENU_SCENE);
    return;
  }
  blackOut->gameObject()->SetActive(true);
  engine::Color clear = engine::Color::black();
  clear.a = 0;
  blackOut->color = clear;
  tween::DOColor(blackOut, engine::Color::black(), HOME_FADE_SECONDS).OnComplete([] {
    engine::World::Current().LoadScene(MENU_SCENE);
  });
}
