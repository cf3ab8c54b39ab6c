/*
 * Forwards banner and interstitial calls from the seams to the advertisement toolkit, so callers
 * need no pointer to this controller. The toolkit is looked up anew on each call and no
 * advertisement state is kept here.
 */
#include "game/services/AdMobController.h"

#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"

void AdMobController::Awake() {
  // A second copy must not reach the lines below, or its callbacks would replace those of the
  // living controller.
  if (!engine::ClaimInstance(instance, this)) return;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  FlowSeams::Current().adMobController.ShowBanner.Fill([this] { ShowBanner(); }, this);
  ServiceSeams& seams = ServiceSeams::Current();
  seams.adMobController.ShowInterstitial.Fill([this] { ShowInterstitial(); }, this);
  seams.adMobController.HideBanner.Fill([this] { HideBanner(); }, this);
}

void AdMobController::OnDestroy() { engine::ReleaseInstance(instance, this); }

void AdMobController::ShowBanner() { services::Services::Current().ads().ShowBanner(services::BannerPosition::Bottom); }

void AdMobController::HideBanner() { services::Services::Current().ads().HideBanner(); }

void AdMobController::ShowInterstitial() { services::Services::Current().ads().ShowInterstitial(); }

void AdMobController::ShowReward() { tween::PauseAll(); }

void AdMobController::Reward() {
  // Without a Manager there is no game to continue, and the reward is dropped.
  if (Manager::instance != nullptr) Manager::instance->SaveMeEat();
}
