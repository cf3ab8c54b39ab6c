#pragma once
// Our own advertisement toolkit: it advertises the game itself, with cards of our art and
// text drawn on the service overlay. The banner is a thin strip along the bottom of the
// screen, low enough to stay clear of the play screen's tray. An interstitial is a full-screen
// card with a close button. A rewarded advertisement is a card that counts down, visibly, for
// the rewarded length and grants the reward only when the count reaches zero, closing itself
// then; closed earlier, it grants nothing. The back key closes a card as its close button does.
//
// "Loading" is a pause: an advertisement is ready one second after the toolkit starts and one
// second after a card closes, and never while a card is open or when there is no inventory
// (advertising switched off). While a card is open the game under it gets no touches or keys.
// The cards take turns in the order of the build settings. Timing runs on real time in a
// frame hook of its own, so pausing every tween leaves a running card alone.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"
#include "platform/services/Advertising.h"
#include "platform/services/BuildSettings.h"

namespace engine {
class World;
}

namespace services {

struct HouseAdsOptions {
  bool hasInventory = true;
  float rewardedSeconds = 5;
  float bannerHeight = 0.075f;  // share of the screen's height
  std::vector<HouseCard> cards;
  std::string bannerText;

  static HouseAdsOptions FromSettings(const BuildSettings& settings);
};

class HouseAds : public Advertising {
 public:
  static constexpr float kLoadSeconds = 1;
  static constexpr const char* kNetwork = "house";
  static constexpr const char* kRewardedPlacement = "rewarded";

  enum class Card { None, Interstitial, Rewarded };

  HouseAds(engine::World& world, HouseAdsOptions options);
  ~HouseAds() override;

  Card showing() const { return showing_; }
  bool bannerShown() const;
  // Seconds the open rewarded card still counts; 0 when none is open.
  float rewardedSecondsLeft() const { return showing_ == Card::Rewarded ? secondsLeft_ : 0; }
  // With no inventory nothing is ever ready and the banner hides.
  void SetInventory(bool hasInventory);
  // Closes the open card as its close button does.
  void Close();
  engine::RectTransform* banner() const;

 protected:
  void DoStart(std::function<void()> done) override;
  void DoShowBanner(BannerPosition position) override;
  void DoHideBanner() override;
  bool DoIsInterstitialReady() override { return IsReady(); }
  void DoShowInterstitial() override { Open(Card::Interstitial); }
  bool DoIsRewardedVideoAvailable() override { return IsReady(); }
  void DoShowRewardedVideo() override { Open(Card::Rewarded); }

 private:
  bool IsReady() const;
  double Now() const;
  void Open(Card kind);
  void Finish(bool rewarded);
  void Tick();
  void BuildBanner(BannerPosition position);

  engine::World& world_;
  HouseAdsOptions options_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the frame hook outlives us
  engine::Ref<engine::GameObject> bannerLayer_, cardLayer_;
  engine::Ref<engine::GameObject> banner_, card_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Image> countdownBar_;
  Card showing_ = Card::None;
  float secondsLeft_ = 0;
  double readyAt_ = 0;
  std::size_t nextCard_ = 0;
};

}  // namespace services
