// Our advertisement toolkit on the headless backend: when an advertisement is ready, what a
// rewarded card grants, what the back key and the close button do, the input it keeps from the
// game, and the banner's place below the play screen's tray.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/services/CallLog.h"
#include "platform/services/HouseAds.h"
#include "platform/services/Services.h"

namespace {

using Card = services::HouseAds::Card;

// Each test gets a new headless app with HouseAds installed as a service. Services owns the ads
// object and ads_ only points at it, so the pointer has to be replaced whenever Start runs again.
class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(true); }

  void Start(bool hasInventory) {
    // The old app is destroyed before the new one is built; assigning directly would have both
    // alive for a moment.
    app_.reset();
    app_ = std::make_unique<headless::HeadlessApp>();
    services::HouseAdsOptions options;
    options.hasInventory = hasInventory;
    options.rewardedSeconds = 5;
    options.cards = {{"", "First", "one"}, {"", "Second", "two"}};
    auto ads = std::make_unique<services::HouseAds>(app_->world(), options);
    // Taken before the move, which leaves the unique_ptr empty.
    ads_ = ads.get();
    services::Services::Current().Install(std::move(ads));
    // The handlers count into the fixture. Start does not reset the counters, so they add up over
    // a restart within one test.
    ads_->SubscribeRewardedVideoCompleted([this](const std::string&, const std::string&) { ++rewards; });
    ads_->SubscribeClosed([this] { ++closes; });
  }

  void Run(float seconds) { app_->Run(seconds); }

  int rewards = 0;
  int closes = 0;
  services::HouseAds* ads_ = nullptr;
  std::unique_ptr<headless::HeadlessApp> app_;
};

TEST_F(HouseAdsTest, AnAdvertisementIsReadyOneSecondAfterTheStartAndOneSecondAfterACardCloses) {
  EXPECT_FALSE(ads_->IsRewardedVideoAvailable());
  EXPECT_FALSE(ads_->ShowInterstitial()) << "nothing is shown while loading";
  Run(1.0f);
  EXPECT_TRUE(ads_->IsInterstitialReady());
  EXPECT_TRUE(ads_->ShowInterstitial());
  EXPECT_EQ(ads_->showing(), Card::Interstitial);
  EXPECT_FALSE(ads_->IsRewardedVideoAvailable()) << "one card at a time";
  ads_->Close();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 0) << "an interstitial grants nothing";
  // Loading starts again at the close: 0.9 s is too early, and 0.15 s more makes 1.05 s, just past
  // the second.
  Run(0.9f);
  EXPECT_FALSE(ads_->IsRewardedVideoAvailable());
  Run(0.15f);
  EXPECT_TRUE(ads_->IsRewardedVideoAvailable());
}

TEST_F(HouseAdsTest, WithoutInventoryNothingIsEverReadyAndNoBannerShows) {
  // Replaces the app that SetUp started with inventory. The 3 s run is well past the one second of
  // loading, so time is not what keeps the cards away.
  Start(false);
  Run(3.0f);
  EXPECT_FALSE(ads_->IsInterstitialReady());
  EXPECT_FALSE(ads_->ShowRewardedVideo());
  ads_->ShowBanner(services::BannerPosition::Bottom);
  EXPECT_FALSE(ads_->bannerShown());
}

// The countdown is 5 s: 4.9 s leaves 0.1 s and no reward, and 0.2 s more passes the end. The
// tolerance allows for time advancing in whole frames.
TEST_F(HouseAdsTest, ARewardedCardGrantsOnlyWhenItsCountdownEnds) {
  Run(1.0f);
  ASSERT_TRUE(ads_->ShowRewardedVideo());
  Run(4.9f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(ads_->showing(), Card::Rewarded);
  EXPECT_NEAR(ads_->rewardedSecondsLeft(), 0.1f, 0.02f);
  Run(0.2f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(ads_->showing(), Card::None) << "the card closes itself once it has granted";
}

// One way to close a rewarded card early; name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct EarlyClose {
  const char* name;
  bool backKey;
};

class ClosingEarly : public HouseAdsTest, public ::testing::WithParamInterface<EarlyClose> {};

TEST_P(ClosingEarly, GrantsNothing) {
  Run(1.0f);
  ASSERT_TRUE(ads_->ShowRewardedVideo());
  Run(2.0f);
  if (GetParam().backKey) {
    app_->PressKey(engine::KeyCode::Escape);
    // The key is handled within a frame, so one has to run, whereas Close acts at once.
    app_->Step();
  } else {
    ads_->Close();
  }
  EXPECT_EQ(ads_->showing(), Card::None);
  // Together with the first 2 s this makes 8 s, beyond the 5 s countdown, so a countdown still
  // running behind the closed card would show up as a reward.
  Run(6.0f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Card, ClosingEarly,
                         ::testing::Values(EarlyClose{"CloseButton", false}, EarlyClose{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records what the game's components would see of the input, frame by frame.
class InputProbe : public engine::Component {
 public:
  std::vector<int> touches;
  std::vector<bool> backKeys;
  // Adds one entry per frame to both lists, so the test can count frames back from the end.
  void Update() override {
    touches.push_back(engine::Input::touchCount());
    backKeys.push_back(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  }
};

// The last three steps are a touch before the card, a touch under it and the back key. The key
// must stay hidden even in the frame in which it closes the card.
TEST_F(HouseAdsTest, WhileACardIsOpenTheGameUnderItGetsNoTouchOrKey) {
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<InputProbe>();
  Run(1.0f);
  app_->SetTouch({100, 100}, engine::TouchPhase::Began);
  app_->Step();
  ASSERT_TRUE(ads_->ShowInterstitial());
  // The touch is set again for this frame, so a count of 0 comes from the card and not from a lack
  // of input.
  app_->SetTouch({100, 100}, engine::TouchPhase::Began);
  app_->Step();
  app_->PressKey(engine::KeyCode::Escape);
  app_->Step();
  // The indexes below are unsigned, so n - 3 would wrap round with fewer than three frames.
  ASSERT_GE(probe->touches.size(), 3u);
  const size_t n = probe->touches.size();
  EXPECT_EQ(probe->touches[n - 3], 1) << "before the card";
  EXPECT_EQ(probe->touches[n - 2], 0);
  EXPECT_FALSE(probe->backKeys[n - 1]) << "the back key closed the card instead";
  EXPECT_EQ(ads_->showing(), Card::None);
}

TEST_F(HouseAdsTest, EveryCallAndEventIsLoggedInOrder) {
  // Drops whatever was logged during SetUp, so that the count below covers this test alone.
  services::CallLog::Current().TakeNew();
  Run(1.0f);
  ads_->ShowInterstitial();
  ads_->Close();
  // A refused call is logged too, with shown false. Close adds no call entry of its own, only the
  // closed event, hence three entries in all.
  ads_->ShowRewardedVideo();  // still loading
  const std::vector<engine::Json> calls = services::CallLog::Current().TakeNew();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (engine::Json{{"call", "ShowInterstitial"}, {"shown", true}}));
  EXPECT_EQ(calls[1], (engine::Json{{"event", "AdvertisementClosed"}}));
  EXPECT_EQ(calls[2], (engine::Json{{"call", "ShowRewardedVideo"}, {"shown", false}}));
  EXPECT_TRUE(services::CallLog::Current().TakeNew().empty()) << "each entry is handed out once";
}

}  // namespace
