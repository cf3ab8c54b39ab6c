#pragma once
// The game's side of advertising: the banner at the bottom of the play screen, the
// interstitial offered by the panels' home and replay buttons, and the reward of a rewarded
// advertisement (the second chance's square). It asks the advertisement toolkit of the
// platform services and never waits for an advertisement to close.
// One controller lives for the whole run, in instance; a second copy destroys itself.

#include "platform/engine/GameObject.h"

class AdMobController : public engine::Component {
 public:
  static inline AdMobController* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void ShowBanner();
  void HideBanner();
  // Shows an interstitial when the toolkit has one ready; otherwise nothing happens.
  void ShowInterstitial();
  // Every running animation pauses while a rewarded advertisement covers the game.
  void ShowReward();
  // The reward of a rewarded advertisement watched to the end.
  void Reward();
};
