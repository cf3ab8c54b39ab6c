// The menu as a player meets it: it opens with its intro, offers the classic game alone until
// the tutorial is done, takes a choice only once the intro is over, leads to the play scene
// 2.3 s after the tap, keeps the music going, and answers the back key.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/Data.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/menu/Menu.h"
#include "game/presentation/NamedButton.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/backend/common/TemporaryFolder.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/World.h"
#include "scenes/FirstScene.h"
#include "tests/flow/FollowHand.h"

namespace {

// The settings button has scaled in 2.4 s after the menu starts; from then a choice is taken.
constexpr float kIntroSeconds = 2.4f;
constexpr float kTapToPlaySceneSeconds = 2.3f;

const std::vector<std::string> kFirstVisitButtons = {"Menu/button88", "Menu/Leaderboard", "Menu/Rate", "Menu/Share",
                                                     "Menu/Setting"};
const std::vector<std::string> kAllButtons = {"Menu/button88",   "Menu/button1010", "Menu/buttonRotate",
                                              "Menu/buttonBomb", "Menu/Leaderboard", "Menu/Rate",
                                              "Menu/Share",      "Menu/Setting"};

class MenuScene : public ::testing::Test {
 protected:
  void TearDown() override { app_.reset(); }

  // Starts the app as a player does; `tutorialCounter` is what the store holds, if anything.
  void Open(std::optional<int> tutorialCounter, float run) {
    engine::WorldConfig config;
    config.persistentDataPath = persistent_.path();
    config.randomSeed = 99;
    app_ = std::make_unique<headless::HeadlessApp>(config);
    Utilities::PlayerPrefs::Configure({});
    if (tutorialCounter) Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, *tutorialCounter);
    Utilities::PlayerPrefs::Flush();
    static const bool registered = (RegisterAppScenes(), true);
    (void)registered;
    Data::idTypeGame = 0;
    OpenFirstScene();
    Record();
    app_->Run(run);
  }

  std::vector<std::string> Buttons() {
    std::vector<std::string> names;
    for (NamedButton* button : ReachableButtons()) names.push_back(button->name());
    return names;
  }

  // Taps the middle of a named button whether or not it is reachable yet.
  void Tap(const std::string& name) {
    for (NamedButton* button : ReachableButtons())
      if (button->name() == name) {
        const engine::Vector2 at = *button->ScreenCentre();
        app_->SetTouch(at, engine::TouchPhase::Began);
        app_->Step();
        app_->SetTouch(at, engine::TouchPhase::Ended);
        app_->Step();
        return;
      }
    ADD_FAILURE() << name << " is not on the screen";
  }

  void Back() {
    app_->PressKey(engine::KeyCode::Escape);
    app_->Step();
  }

  std::string Scene() { return app_->world().activeScene(); }
  double Now() { return app_->world().time().unscaledTime; }

  int MusicStarts() {
    int starts = 0;
    for (const auto& sound : app_->platform().playedSounds()) starts += sound.loop && sound.name.find("music_bg") != std::string::npos;
    return starts;
  }

  headless::HeadlessApp& app() { return *app_; }

  std::vector<std::string> calls;

  // The menu's calls into panels and services that are not part of this scene.
  void Record() {
    FlowSeams& seams = FlowSeams::Current();
    auto log = [this](std::string line) { calls.push_back(std::move(line)); };
    if (!seams.setting.ResumeButton.IsFilled()) seams.setting.ResumeButton.Fill([log] { log("setting.ResumeButton"); });
    if (!seams.setting.SetActive.IsFilled())
      seams.setting.SetActive.Fill([log](bool isActive) { log("setting.SetActive " + std::to_string(isActive)); });
    seams.leaderBoard.Hide.Fill([log] { log("leaderBoard.Hide"); });
    seams.leaderBoard.SetActiveNoti.Fill([log](bool a) { log("leaderBoard.SetActiveNoti " + std::to_string(a)); });
    seams.leaderBoard.SetActiveRename.Fill([log](bool a) { log("leaderBoard.SetActiveRename " + std::to_string(a)); });
  }

 private:
  backend::TemporaryFolder persistent_{"vantor-menu"};
  std::unique_ptr<headless::HeadlessApp> app_;
};

TEST_F(MenuScene, AFreshInstallOffersOnlyTheClassicGameUntilTheTutorialIsStoredAsDone) {
  Open(std::nullopt, kIntroSeconds + 0.1f);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_EQ(Buttons(), kFirstVisitButtons);

  Open(4, kIntroSeconds + 0.1f);
  EXPECT_EQ(Buttons(), kAllButtons);
}

TEST_F(MenuScene, TheIntroBringsEveryElementToItsPlace) {
  Open(4, kIntroSeconds + 0.1f);
  Menu* menu = nullptr;
  for (engine::GameObject* object : app().world().objects())
    if (auto* found = object->GetComponent<Menu>()) menu = found;
  ASSERT_NE(menu, nullptr);
  EXPECT_FLOAT_EQ(menu->top->anchoredPosition.y, -160);
  EXPECT_FLOAT_EQ(menu->bottom->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(menu->character->anchoredPosition.y, 0);
  for (engine::RectTransform* scaled : {menu->title, menu->button88, menu->button1010, menu->buttonRotate,
                                        menu->buttonBomb, menu->buttonRank, menu->buttonRate, menu->buttonShare,
                                        menu->buttonSetting})
    EXPECT_FLOAT_EQ(scaled->transform()->localScale().x, 1) << scaled->gameObject()->name();
  EXPECT_FALSE(menu->blackIn->gameObject()->activeSelf());
}

TEST_F(MenuScene, AChoiceIsTakenOnlyAfterTheIntroAndLeadsToThePlaySceneOfThatVariant) {
  Open(4, 2.0f);  // the classic card has scaled in, the settings button not yet
  Tap("Menu/button88");
  app().Run(kTapToPlaySceneSeconds + 0.5f);
  EXPECT_EQ(Scene(), "Menu") << "a tap during the intro does nothing";
  EXPECT_EQ(Data::idTypeGame, 0);

  Tap("Menu/button1010");
  const double tapped = Now();
  EXPECT_EQ(Data::idTypeGame, 10);
  EXPECT_EQ(Data::MATRIX_N, 10) << "the variant's geometry is derived at once";
  Tap("Menu/buttonBomb");  // during the outro
  EXPECT_EQ(Data::idTypeGame, 10);

  app().Run(kTapToPlaySceneSeconds - 0.1f - static_cast<float>(Now() - tapped));
  EXPECT_EQ(Scene(), "Menu");
  app().Run(0.2f);
  EXPECT_EQ(Scene(), "GamePlay");
  EXPECT_EQ(Data::MATRIX_N, 10);
}

TEST_F(MenuScene, TheMusicStartsOnceAndKeepsPlayingThroughAGameAndBack) {
  Open(4, kIntroSeconds + 0.1f);
  EXPECT_EQ(MusicStarts(), 1);
  Tap("Menu/button88");
  app().Run(kTapToPlaySceneSeconds + 3.0f);
  ASSERT_EQ(Scene(), "GamePlay");
  app().world().LoadScene(FIRST_SCENE);  // what the home buttons do after their fade
  app().Run(kIntroSeconds + 0.1f);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_EQ(MusicStarts(), 1) << "not restarted on the way back";
  EXPECT_EQ(Buttons(), kAllButtons);
}

// The first game from a fresh install is the tutorial; once its fourth placement is stored the
// next visit to the menu offers every variant.
TEST_F(MenuScene, TheTutorialPlayedFromTheMenuUnlocksTheOtherVariantsOnTheNextVisit) {
  Open(std::nullopt, kIntroSeconds + 0.1f);
  Tap("Menu/button88");
  // The scene loads 2.3 s after the tap, the step 2.2 s later; the hand reaches its target 2.0 s after that.
  app().Run(kTapToPlaySceneSeconds + 2.2f + 2.0f);
  ASSERT_EQ(Scene(), "GamePlay");
  for (int step = 0; step < 4; ++step) {
    ASSERT_EQ(Data::countHelp, step);
    ASSERT_TRUE(DragAlongHand(app())) << "step " << step;
    app().Run(1.0f + 2.0f);
  }
  EXPECT_EQ(Data::countHelp, 4);
  EXPECT_EQ(Manager::instance->score, 0);

  app().world().LoadScene(FIRST_SCENE);
  app().Run(kIntroSeconds + 0.1f);
  EXPECT_EQ(Buttons(), kAllButtons);
}

struct BackCase {
  int idPopup;
  const char* call;  // "" for none
  bool quits;
};

class MenuBackKey : public MenuScene, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MenuBackKey, ActsOnThePanelOnTopAndQuitsWithNone) {
  const BackCase& c = GetParam();
  Open(4, kIntroSeconds + 0.1f);
  Data::idPopup = c.idPopup;
  Back();
  EXPECT_EQ(app().platform().quitRequests(), c.quits ? 1 : 0);
  if (std::string(c.call).empty()) {
    EXPECT_TRUE(calls.empty());
  } else {
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuBackKey,
                         ::testing::Values(BackCase{0, "", true}, BackCase{1, "setting.ResumeButton", false},
                                           BackCase{3, "leaderBoard.Hide", false},
                                           BackCase{4, "leaderBoard.SetActiveNoti 0", false},
                                           BackCase{5, "leaderBoard.SetActiveRename 0", false},
                                           BackCase{6, "", false}, BackCase{2, "", true}, BackCase{11, "", true}),
                         [](const auto& info) { return "Popup" + std::to_string(info.param.idPopup); });

TEST_F(MenuScene, TheSettingsButtonOpensTheSettingsPanel) {
  Open(4, kIntroSeconds + 0.1f);
  Tap("Menu/Setting");
  EXPECT_EQ(Data::idPopup, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"setting.SetActive 1"});
  Back();
  EXPECT_EQ(app().platform().quitRequests(), 0) << "the back key closes the panel first";
}

}  // namespace
