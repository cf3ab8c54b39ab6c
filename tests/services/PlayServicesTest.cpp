// The services as the play scene uses them: the banner below the tray, the interstitial that
// never holds the game up, sharing with and without a picture of the screen, the web pages of
// the build's settings, and the panels' buttons that ask for them.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/services/ServiceSeams.h"
#include "game/services/Share.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/UI.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/CallLog.h"
#include "platform/services/HouseAds.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/Services.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

// Boots the play scene and asks for its services in two ways: straight through the seams, or by
// tapping panel buttons as a player would. What comes of it is read back from the receiving end:
// recorded share requests, the URLs the platform was told to open, the house ad card on show and
// the names in the call log. The scene has to be booted before a seam is used or a button tapped.
// The banner cases at the end build an app of their own, because they need a screen size chosen
// before the app exists.
class PlayServices : public PlayScene {
 protected:
  services::Services& services() { return services::Services::Current(); }
  const services::BuildSettings& settings() { return services::BuildSettings::Current(); }
};

TEST_F(PlayServices, TheNewBestShareCarriesAPictureOfTheScreenTheMenuShareNoneWithTheSameWords) {
  Boot(8);
  ServiceSeams::Current().share.ShareClick(false);
  // A share with a picture does not reach the recorder in this call, so the count just below is
  // still one, the plain share.
  ServiceSeams::Current().share.ShareClick(true);
  // Held by reference on purpose: the same list is read again after the two steps and has to show
  // the request that arrives in between.
  const auto& requests = services().recordedShares()->requests();
  ASSERT_EQ(requests.size(), 1u) << "the picture is taken once the frame is drawn";
  app().Step();
  app().Step();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].filePath, "");
  // The picture travels as a path under the temporary cache folder, while the plain share has an
  // empty path. Subject and text are the same for both.
  EXPECT_EQ(requests[1].filePath, app().world().config().temporaryCachePath + "/shared img.png");
  for (const auto& request : requests) {
    EXPECT_EQ(request.subject, "Block Vantor");
    EXPECT_EQ(request.text, settings().storePageUrl);
  }
  std::ifstream picture(requests[1].filePath, std::ios::binary);
  // A PNG file begins with one non-letter byte followed by the letters P, N, G, so the check reads
  // bytes 1 to 3. Were the file absent, the buffer would keep its zeros and the comparison would
  // fail.
  char signature[8] = {};
  picture.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(PlayServices, ThePagesOpenTheAddressesOfTheBuildSettings) {
  Boot(8);
  ServiceSeams& seams = ServiceSeams::Current();
  seams.webPages.OpenPrivacyPolicy();
  seams.webPages.OpenStorePage();
  // The app details lead to the same address as the store page, which is why that address is
  // expected twice in the list.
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
  // The clock is read with the card already open, so its growth over the next half second shows
  // that the game is not paused by the ad.
  const double before = Now();
  app().Run(0.5f);
  EXPECT_GT(Now(), before);
  EXPECT_EQ(ads->showing(), services::HouseAds::Card::Interstitial) << "it stays until closed";
  // Closing takes effect at once: the card is gone without another frame being run.
  ads->Close();
  EXPECT_EQ(ads->showing(), services::HouseAds::Card::None);
}

// The panels' buttons as a player presses them, with the panels of the scene answering.
class PanelServices : public PlayServices {
 protected:
  // Runs before the test body and therefore before Boot, so the scene's own panels are there to
  // answer the taps.
  void SetUp() override { recordPanels = false; }

  // Boots into a stored game that is about to end. The stored best decides which panel follows:
  // with 50 the test below meets the new-best panel, with 500 the others go straight to the
  // game-over panel.
  void BootNearTheEnd(int storedBest, const std::function<void()>& more = [] {}) {
    // The extra preparation runs last, so a test can add to or overwrite what was stored before
    // it. Both values are captured by copy and do not depend on how long Boot keeps the function.
    Boot(8, [storedBest, more] {
      TutorialDone();
      Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, storedBest);
      StoreGame(AlmostOverGame());
      more();
    });
  }

  // Names of the service calls logged since the log was last taken, in order. Taking the entries
  // uses them up, so a call whose result is ignored serves to clear the log.
  static std::vector<std::string> Calls() {
    std::vector<std::string> names;
    for (const engine::Json& entry : services::CallLog::Current().TakeNew())
      if (entry.contains("call")) names.push_back(entry["call"].get<std::string>());
    return names;
  }
};

TEST_F(PanelServices, TheNewBestPanelSharesAPictureOfTheScreenAndTheGameOverPanelNoneWithTheSameWords) {
  BootNearTheEnd(50);
  EndTheGameDecliningTheSecondChance();
  // Time for the end of the game to play out until the new-best panel is up. The button can be
  // tapped only after that.
  app().Run(3.0f);
  ASSERT_TRUE(PanelShown("HighScore"));
  TapButton("HighScore/Share");
  // Gives the game a few frames to draw and take the picture before the panel is closed, since
  // this share is recorded later than the tap.
  app().Run(0.2f);
  PressKey(engine::KeyCode::Escape);  // the new-best panel closes, the game-over one stays
  app().Run(0.5f);
  TapButton("GameOver/Share");
  app().Run(0.2f);

  // The requests stand in the order of the taps: the new-best panel's with its picture first, then
  // the game-over panel's without one.
  const auto& requests = services().recordedShares()->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].filePath, app().world().config().temporaryCachePath + "/shared img.png");
  EXPECT_TRUE(std::filesystem::exists(requests[0].filePath));
  EXPECT_EQ(requests[1].filePath, "");
  for (const auto& request : requests) {
    EXPECT_EQ(request.subject, settings().displayTitle);
    EXPECT_EQ(request.text, settings().storePageUrl);
  }
}

// One way to a button that brings the interstitial. The name becomes the last part of the test's
// name, so it has to be made of letters and digits.
struct InterstitialCase {
  const char* name;
  bool gameOver;                  // taps on the game-over panel, else during a game
  std::vector<std::string> taps;  // the last one asks for the interstitial
};

// Lets GoogleTest show the case by its name in messages instead of dumping the bytes of the
// struct.
void PrintTo(const InterstitialCase& tested, std::ostream* out) { *out << tested.name; }

class InterstitialButtons : public PanelServices, public ::testing::WithParamInterface<InterstitialCase> {};

// The card opens over the game at once and the button's own action goes on under it.
TEST_P(InterstitialButtons, AskForAnInterstitialAndGoOnWithoutWaitingForIt) {
  // The Home buttons need a scene called Menu to go to, and an empty one is enough. The static
  // makes the registration happen once in a process, although this body runs for three cases.
  static const bool menuRegistered = (engine::World::RegisterScene("Menu", [] {}), true);
  (void)menuRegistered;
  BootNearTheEnd(500);
  if (GetParam().gameOver) EndTheGameDecliningTheSecondChance();
  // Half a second after each tap lets a panel open before the next tap looks for its button, as
  // with GamePlay/Setting followed by Setting/Home.
  for (const std::string& tap : GetParam().taps) {
    TapButton(tap);
    app().Run(0.5f);
  }
  EXPECT_EQ(services().houseAds()->showing(), services::HouseAds::Card::Interstitial);
  app().Run(1.5f);
  // The last tap decides the outcome: GameOver/Home and Setting/Home lead to the menu, while
  // GameOver/Replay deals a new tray of three blocks.
  if (GetParam().taps.back().ends_with("Home"))
    EXPECT_EQ(app().world().activeScene(), "Menu");
  else
    EXPECT_EQ(manager().blocks.size(), 3u) << "a fresh game under the card";
  EXPECT_EQ(services().houseAds()->showing(), services::HouseAds::Card::Interstitial) << "until it is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, InterstitialButtons,
    ::testing::Values(InterstitialCase{"GameOverHome", true, {"GameOver/Home"}},
                      InterstitialCase{"GameOverReplay", true, {"GameOver/Replay"}},
                      InterstitialCase{"SettingsHome", false, {"GamePlay/Setting", "Setting/Home"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelServices, TheSettingsPanelsRateAndPolicyOpenTheAddressesOfTheBuildSettings) {
  Boot(8);
  TapButton("GamePlay/Setting");
  app().Run(0.5f);
  // Rate in the settings panel goes directly to the store page, without the rating dialog in
  // between. Its address therefore comes first and the policy's second.
  TapButton("Setting/Rate");
  TapButton("Setting/Policy");
  EXPECT_EQ(app().platform().openedUrls(),
            (std::vector<std::string>{settings().storePageUrl, settings().privacyPolicyUrl}));
}

// The game-over panel asks for the prompt before it counts the event, on showing and on
// hiding: the event that fulfils the conditions brings the dialog at the next call, not at once.
TEST_F(PanelServices, TheRatingDialogComesAtTheGameOverPanelAfterTheEventThatFulfilsItsConditions) {
  // Leaves the event count one short of the minimum and puts the first day far in the past, so the
  // next counted event is the one that fulfils the conditions.
  BootNearTheEnd(500, [] {
    engine::PlayerPrefs::SetInt(services::RatingPrompt::kKeyEvents, services::BuildSettings::Current().ratingMinEvents - 1);
    engine::PlayerPrefs::SetString(services::RatingPrompt::kKeyFirstDay, "0");
  });
  // Discards what booting has logged, so that the next reading holds just the calls made by the
  // end of the game.
  Calls();
  EndTheGameDecliningTheSecondChance();
  // The order matters: the prompt is asked while the count is still the minimum less one, and then
  // the event brings it to the minimum. The other way round, the dialog would come up at once.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowRatingPopup", "AddRatingEvent"}));
  EXPECT_FALSE(PanelShown("Rating"));

  // Replay hides the game-over panel, which asks for the prompt a second time, now with enough
  // events counted.
  TapButton("GameOver/Replay");
  app().Run(0.5f);
  ASSERT_TRUE(PanelShown("Rating"));
  TapButton("Rating/Rate");
  EXPECT_FALSE(PanelShown("Rating"));
  EXPECT_EQ(app().platform().openedUrls(), std::vector<std::string>{settings().storePageUrl});
  // The stored 1 stands for a rated app and keeps the dialog from coming back.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(services::RatingPrompt::kKeyDone), 1);
}

struct ScreenShape {
  const char* name;
  int width, height;
};

// Does without the play scene fixture: each shape needs its own app, made with that width and
// height.
class BannerPlace : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(BannerPlace, TheBannerLiesBelowTheTray) {
  engine::WorldConfig config;
  config.screenWidth = GetParam().width;
  config.screenHeight = GetParam().height;
  headless::HeadlessApp app(config);
  Utilities::PlayerPrefs::Configure({});
  static const bool registered = (RegisterGamePlayScene(), true);
  (void)registered;
  // These are statics that outlive the app of the case before, so the game type and both
  // initialisations are set again before the scene loads and reads them.
  Data::idTypeGame = 8;
  Data::Init();
  Data::InitStatic();
  app.world().LoadScene("GamePlay");
  app.Run(kOpeningSeconds);

  services::HouseAds* ads = services::Services::Current().houseAds();
  ASSERT_TRUE(ads->bannerShown()) << "the play scene shows it";
  // The middle of the banner's upper edge: half a unit above its centre, carried by the transform
  // into screen pixels. Screen y grows upwards, so lower on the screen means a smaller value.
  const float bannerTop = ads->banner()->screenTransform().Apply({0, 0.5f}).y;
  engine::GameObject* tray = app.world().Find("Tray");
  ASSERT_NE(tray, nullptr);
  const auto* sprite = tray->GetComponent<engine::SpriteRenderer>();
  // The lower edge of the tray in world units: the centre less half the drawn height, so a sprite
  // 2 units high ends 1 below its position. It is then converted to pixels to be comparable with
  // the banner.
  const engine::Vector3 trayBottom = tray->transform()->position() - engine::Vector3{0, sprite->drawnSize().y / 2, 0};
  const float trayBottomOnScreen = engine::Camera::main()->WorldToScreenPoint(trayBottom).y;
  EXPECT_LT(bannerTop, trayBottomOnScreen);
  // For a screen 1280 pixels high the banner's top has to lie above y = 64, for 1560 above y = 78.
  EXPECT_GT(bannerTop, 0.05f * static_cast<float>(GetParam().height)) << "a strip, not a line";
}

// Width over height runs from about 0.46 through 0.56 to 0.75, so the layout is tried on narrow
// and wide screens alike.
INSTANTIATE_TEST_SUITE_P(Screens, BannerPlace,
                         ::testing::Values(ScreenShape{"Tall9x16", 720, 1280}, ScreenShape{"Taller9x19", 720, 1560},
                                           ScreenShape{"Wide3x4", 960, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
