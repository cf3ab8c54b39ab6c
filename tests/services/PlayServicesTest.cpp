// The services as the play scene uses them: the banner below the tray, the interstitial that
// never holds the game up, sharing with and without a picture of the screen, and the web
// pages of the build's settings.

#include <fstream>

#include "game/services/ServiceSeams.h"
#include "game/services/Share.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UI.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/HouseAds.h"
#include "platform/services/Services.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

class PlayServices : public PlayScene {
 protected:
  services::Services& services() { return services::Services::Current(); }
  const services::BuildSettings& settings() { return services::BuildSettings::Current(); }
};

TEST_F(PlayServices, TheNewBestShareCarriesAPictureOfTheScreenTheMenuShareNoneWithTheSameWords) {
  Boot(8);
  ServiceSeams::Current().share.ShareClick(false);
  ServiceSeams::Current().share.ShareClick(true);
  const auto& requests = services().recordedShares()->requests();
  ASSERT_EQ(requests.size(), 1u) << "the picture is taken once the frame is drawn";
  app().Step();
  app().Step();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].filePath, "");
  EXPECT_EQ(requests[1].filePath, app().world().config().temporaryCachePath + "/shared img.png");
  for (const auto& request : requests) {
    EXPECT_EQ(request.subject, "Block Vantor");
    EXPECT_EQ(request.text, settings().storePageUrl);
  }
  std::ifstream picture(requests[1].filePath, std::ios::binary);
  char signature[8] = {};
  picture.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(PlayServices, ThePagesOpenTheAddressesOfTheBuildSettings) {
  Boot(8);
  ServiceSeams& seams = ServiceSeams::Current();
  seams.webPages.OpenPrivacyPolicy();
  seams.webPages.OpenStorePage();
  seams.webPages.OpenAppDetails();
  EXPECT_EQ(app().platform().openedUrls(),
            (std::vector<std::string>{"https://blockvantor.example/privacy.html",
                                      "https://apps.blockvantor.example/store/apps/details?id=com.blockvantor.game",
                                      "https://apps.blockvantor.example/store/apps/details?id=com.blockvantor.game"}));
}

TEST_F(PlayServices, AnInterstitialCoversTheGameWhileItGoesOn) {
  Boot(8);
  ServiceSeams::Current().adMobController.ShowInterstitial();
  services::HouseAds* ads = services().houseAds();
  EXPECT_EQ(ads->showing(), services::HouseAds::Card::Interstitial);
  const double before = Now();
  app().Run(0.5f);
  EXPECT_GT(Now(), before);
  EXPECT_EQ(ads->showing(), services::HouseAds::Card::Interstitial) << "it stays until closed";
  ads->Close();
  EXPECT_EQ(ads->showing(), services::HouseAds::Card::None);
}

struct ScreenShape {
  const char* name;
  int width, height;
};

class BannerPlace : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(BannerPlace, TheBannerLiesBelowTheTray) {
  engine::WorldConfig config;
  config.screenWidth = GetParam().width;
  config.screenHeight = GetParam().height;
  headless::HeadlessApp app(config);
  Utilities::PlayerPrefs::Configure({});
  static const bool registered = (RegisterGamePlayScene(), true);
  (void)registered;
  Data::idTypeGame = 8;
  Data::Init();
  Data::InitStatic();
  app.world().LoadScene("GamePlay");
  app.Run(kOpeningSeconds);

  services::HouseAds* ads = services::Services::Current().houseAds();
  ASSERT_TRUE(ads->bannerShown()) << "the play scene shows it";
  const float bannerTop = ads->banner()->screenTransform().Apply({0, 0.5f}).y;
  engine::GameObject* tray = app.world().Find("Tray");
  ASSERT_NE(tray, nullptr);
  const auto* sprite = tray->GetComponent<engine::SpriteRenderer>();
  const engine::Vector3 trayBottom = tray->transform()->position() - engine::Vector3{0, sprite->drawnSize().y / 2, 0};
  const float trayBottomOnScreen = engine::Camera::main()->WorldToScreenPoint(trayBottom).y;
  EXPECT_LT(bannerTop, trayBottomOnScreen);
  EXPECT_GT(bannerTop, 0.05f * static_cast<float>(GetParam().height)) << "a strip, not a line";
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerPlace,
                         ::testing::Values(ScreenShape{"Tall9x16", 720, 1280}, ScreenShape{"Taller9x19", 720, 1560},
                                           ScreenShape{"Wide3x4", 960, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
