// The menu as a player meets it: it opens with its intro, offers the classic game alone until
// the tutorial is done, takes a choice only once the intro is over, leads to the play scene
// 2.3 s after the tap, keeps the music going, starts the services, answers the back key, and
// a game left for it is found again as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <memory>
#include <string>
#include <vector>

#include "app/sim/SimSession.h"
#include "app/sim/StateReport.h"
#include "game/board/Data.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/menu/Menu.h"
#include "game/presentation/NamedButton.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/backend/common/TemporaryFolder.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/World.h"
#include "platform/services/CallLog.h"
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

  Menu* TheMenu() {
    for (engine::GameObject* object : app_->world().objects())
      if (auto* found = object->GetComponent<Menu>()) return found;
    return nullptr;
  }

  // Steps frames until the menu has started; the intro's clock begins then.
  void UntilMenuStarts() {
    for (int frame = 0; frame < 10 && TheMenu() == nullptr; ++frame) app_->Step();
    ASSERT_NE(TheMenu(), nullptr);
    app_->Step();
  }

  // The calls the game made into the platform services since the last look, by name.
  static std::vector<std::string> ServiceCalls() {
    std::vector<std::string> names;
    for (const engine::Json& entry : services::CallLog::Current().TakeNew()) names.push_back(entry["call"]);
    return names;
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

  // The menu's calls into the leaderboard's panels, which the table below opens without them.
  void Record() {
    FlowSeams& seams = FlowSeams::Current();
    auto log = [this](std::string line) { calls.push_back(std::move(line)); };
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
  Menu* menu = TheMenu();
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

// One moving property of a menu element: it holds `from` until `begins` seconds after the
// clock's start, is on its way between, and holds `to` from `ends` on.
struct Motion {
  const char* element;
  float (*read)(const Menu&);
  float from, to;
  float begins, ends;
};

float ScaleOf(const engine::RectTransform* rect) { return rect->transform()->localScale().x; }

// The intro of a returning player's menu, timed from the menu's start. The timed, 10 x 10 and
// bomb buttons get a second, later tween on top of the first, so they settle later.
const Motion kIntro[] = {
    {"character", [](const Menu& m) { return m.character->anchoredPosition.y; }, 900, 0, 0, 0.8f},
    {"top", [](const Menu& m) { return m.top->anchoredPosition.y; }, 200, -160, 0.2f, 0.7f},
    {"bottom", [](const Menu& m) { return m.bottom->anchoredPosition.y; }, -260, 0, 0.2f, 0.5f},
    {"title", [](const Menu& m) { return ScaleOf(m.title); }, 0, 1, 0.3f, 1.3f},
    {"buttonRotate", [](const Menu& m) { return ScaleOf(m.buttonRotate); }, 0, 1, 0.3f, 1.7f},
    {"button1010", [](const Menu& m) { return ScaleOf(m.button1010); }, 0, 1, 0.3f, 1.5f},
    {"buttonBomb", [](const Menu& m) { return ScaleOf(m.buttonBomb); }, 0, 1, 0.3f, 1.7f},
    {"button88", [](const Menu& m) { return ScaleOf(m.button88); }, 0, 1, 0.5f, 1.5f},
    {"buttonRank", [](const Menu& m) { return ScaleOf(m.buttonRank); }, 0, 1, 0.8f, 1.8f},
    {"buttonRate", [](const Menu& m) { return ScaleOf(m.buttonRate); }, 0, 1, 1.0f, 2.0f},
    {"buttonShare", [](const Menu& m) { return ScaleOf(m.buttonShare); }, 0, 1, 1.2f, 2.2f},
    {"buttonSetting", [](const Menu& m) { return ScaleOf(m.buttonSetting); }, 0, 1, 1.4f, 2.4f},
};

// The outro, timed from the tap on a variant: it begins 0.4 s after the tap; the black cover
// (read as -1 while hidden) fades in from 1.8 s and the play scene loads at 2.3 s.
const Motion kOutro[] = {
    {"buttonRank", [](const Menu& m) { return ScaleOf(m.buttonRank); }, 1, 0, 0.4f, 1.0f},
    {"buttonSetting", [](const Menu& m) { return ScaleOf(m.buttonSetting); }, 1, 0, 0.4f, 1.0f},
    {"buttonRotate", [](const Menu& m) { return ScaleOf(m.buttonRotate); }, 1, 0, 0.4f, 1.5f},
    {"button1010", [](const Menu& m) { return ScaleOf(m.button1010); }, 1, 0, 0.4f, 1.5f},
    {"button88", [](const Menu& m) { return ScaleOf(m.button88); }, 1, 0, 0.7f, 1.5f},
    {"character scale", [](const Menu& m) { return ScaleOf(m.character); }, 1, 2, 0.8f, 1.8f},
    {"character x", [](const Menu& m) { return m.character->anchoredPosition.x; }, 0, 700, 0.8f, 1.8f},
    {"character y", [](const Menu& m) { return m.character->anchoredPosition.y; }, 0, -315, 0.8f, 1.8f},
    {"title", [](const Menu& m) { return ScaleOf(m.title); }, 1, 0, 0.8f, 1.8f},
    {"blackIn", [](const Menu& m) { return m.blackIn->gameObject()->activeSelf() ? m.blackIn->color.a : -1.0f; }, -1, 1,
     1.8f, 2.3f},
};

// Frames are 1/60 s; an element may start or settle a frame or two off the ideal instant.
constexpr double kSlack = 0.04;

template <size_t N>
void ExpectMotionsAt(const Menu& menu, double t, const Motion (&motions)[N]) {
  for (const Motion& motion : motions) {
    const float value = motion.read(menu);
    if (t < motion.begins - kSlack) {
      EXPECT_FLOAT_EQ(value, motion.from) << motion.element << " has moved at " << t << " s";
    } else if (t > motion.ends + kSlack) {
      EXPECT_FLOAT_EQ(value, motion.to) << motion.element << " has not settled at " << t << " s";
    } else if (t > motion.begins + kSlack && t < motion.ends - kSlack) {
      EXPECT_NE(value, motion.to) << motion.element << " settled early, at " << t << " s";
      EXPECT_NE(value, motion.from) << motion.element << " has not started at " << t << " s";
    }
  }
}

TEST_F(MenuScene, TheIntroAndTheOutroKeepTheirTimetable) {
  Open(4, 0);
  UntilMenuStarts();
  const double started = Now() - 1.0 / 60;
  Menu* menu = TheMenu();
  while (Now() - started < kIntroSeconds + 0.1) {
    ExpectMotionsAt(*menu, Now() - started, kIntro);
    if (HasFailure()) return;
    app().Step();
  }
  Tap("Menu/button88");
  const double tapped = Now();
  while (Now() - tapped < kTapToPlaySceneSeconds - 0.05) {
    ExpectMotionsAt(*menu, Now() - tapped, kOutro);
    if (HasFailure()) return;
    app().Step();
  }
  app().Run(0.1f);
  EXPECT_EQ(Scene(), "GamePlay");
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

TEST_F(MenuScene, StartsTheServicesOnceHidesThePlaySceneBannerAndPassesOnRateAndShare) {
  auto count = [](const std::vector<std::string>& calls, const std::string& name) {
    return std::count(calls.begin(), calls.end(), name);
  };
  Open(4, kIntroSeconds + 0.1f);
  std::vector<std::string> opening = ServiceCalls();
  EXPECT_EQ(count(opening, "StartAdvertising"), 1) << ::testing::PrintToString(opening);
  EXPECT_EQ(count(opening, "CheckAnalyticsDependencies"), 1);
  EXPECT_EQ(count(opening, "HideBanner"), 1);

  Tap("Menu/Rate");
  Tap("Menu/Share");
  const std::vector<engine::Json> buttons = services::CallLog::Current().TakeNew();
  ASSERT_EQ(buttons.size(), 2u) << engine::Json(buttons).dump();
  EXPECT_EQ(buttons[0]["call"], "OpenURL");
  EXPECT_EQ(buttons[1]["call"], "Share");
  EXPECT_EQ(buttons[1]["file"], "") << "the menu shares no picture";

  Tap("Menu/button88");
  app().Run(kTapToPlaySceneSeconds + 3.0f);
  EXPECT_EQ(count(ServiceCalls(), "ShowBanner"), 1);
  app().world().LoadScene(FIRST_SCENE);
  app().Run(kIntroSeconds + 0.1f);
  const std::vector<std::string> back = ServiceCalls();
  EXPECT_EQ(count(back, "HideBanner"), 1) << ::testing::PrintToString(back);
  EXPECT_EQ(count(back, "StartAdvertising"), 0) << "the advertising toolkit starts once a run";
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
                         ::testing::Values(BackCase{0, "", true}, BackCase{1, "", false},
                                           BackCase{3, "leaderBoard.Hide", false},
                                           BackCase{4, "leaderBoard.SetActiveNoti 0", false},
                                           BackCase{5, "leaderBoard.SetActiveRename 0", false},
                                           BackCase{6, "", false}, BackCase{2, "", true}, BackCase{11, "", true}),
                         [](const auto& info) { return "Popup" + std::to_string(info.param.idPopup); });

// The settings panel over the menu: the switches and resume, without restart and home; it
// covers the menu, and the back key or resume closes it without quitting.
TEST_F(MenuScene, TheSettingsPanelOpensOverTheMenuAndTheBackKeyOrResumeClosesIt) {
  auto shown = [] {
    const std::vector<std::string> panels = ShownPanels();
    return std::find(panels.begin(), panels.end(), "Setting") != panels.end();
  };
  Open(4, kIntroSeconds + 0.1f);
  for (bool byBackKey : {true, false}) {
    Tap("Menu/Setting");
    app().Run(0.5f);
    EXPECT_EQ(Data::idPopup, 1);
    ASSERT_TRUE(shown());
    const std::vector<std::string> buttons = Buttons();
    for (const char* expected : {"Setting/Sound", "Setting/Music", "Setting/Resume", "Setting/Exit"})
      EXPECT_NE(std::find(buttons.begin(), buttons.end(), expected), buttons.end()) << expected;
    for (const char* absent : {"Setting/Home", "Setting/Restart", "Menu/button88"})
      EXPECT_EQ(std::find(buttons.begin(), buttons.end(), absent), buttons.end()) << absent;
    if (byBackKey) {
      Back();
    } else {
      Tap("Setting/Resume");
    }
    app().Run(0.5f);
    EXPECT_FALSE(shown()) << (byBackKey ? "back" : "resume");
    EXPECT_EQ(Data::idPopup, 0);
    EXPECT_EQ(app().platform().quitRequests(), 0);
  }
  Back();
  EXPECT_EQ(app().platform().quitRequests(), 1) << "with the panel gone the back key quits";
}

// A game left for the menu with the settings panel's home button comes back exactly as it was
// when its variant is chosen again: board, jewels, tray, score and move count.
class MenuResume : public ::testing::TestWithParam<int> {};

TEST_P(MenuResume, AGameLeftForTheMenuIsResumedExactly) {
  const int variant = GetParam();
  backend::TemporaryFolder folder{"vantor-menu-resume"};
  sim::SimOptions options;
  options.dataDir = folder.path();
  options.fromMenu = true;
  options.skipTutorial = true;
  options.seed = 5;
  options.adsReady = false;  // no interstitial card between the game and the menu
  sim::SimSession session(options);
  const std::string card = variant == 11 ? "Menu/buttonBomb" : "Menu/button1010";
  sim::StateReporter reporter;
  auto report = [&] { return reporter.Report(session.world(), session.platform().playedSounds()); };
  auto choose = [&] {
    session.Wait(kIntroSeconds + 0.1f);
    ASSERT_TRUE(session.TapButton(card));
    session.Wait(kTapToPlaySceneSeconds + 3.0f);
    ASSERT_EQ(session.world().activeScene(), "GamePlay");
    if (Data::idPopup == 11) {  // the first bomb game's tip, read and closed
      ASSERT_TRUE(session.TapButton("TipController/Close"));
      session.Wait(0.5f);
    }
  };

  choose();
  if (HasFatalFailure()) return;
  // Two pieces at opposite corners, where any two shapes fit; the third stays in the tray.
  for (int slot = 0; slot < 2; ++slot) {
    const engine::Json state = report();
    for (const engine::Json& piece : state["tray"]) {
      if (piece["slot"] != slot) continue;
      int lowestRow = INT_MAX, lowestColumn = INT_MAX, highestRow = INT_MIN, highestColumn = INT_MIN;
      for (const engine::Json& cell : piece["cells"]) {
        lowestRow = std::min(lowestRow, cell[0].get<int>());
        lowestColumn = std::min(lowestColumn, cell[1].get<int>());
        highestRow = std::max(highestRow, cell[0].get<int>());
        highestColumn = std::max(highestColumn, cell[1].get<int>());
      }
      const int row = slot == 0 ? -lowestRow : Data::MATRIX_N - 1 - highestRow;
      const int column = slot == 0 ? -lowestColumn : Data::MATRIX_N - 1 - highestColumn;
      EXPECT_TRUE(session.Drag(slot, row, column).placed) << "slot " << slot;
      session.Wait(1.5f);
    }
  }
  const engine::Json before = report();
  ASSERT_EQ(before["tray"].size(), 1u) << before.dump();

  ASSERT_TRUE(session.TapButton("GamePlay/Setting")) << report().dump();
  session.Wait(0.5f);
  ASSERT_TRUE(session.TapButton("Setting/Home"));
  session.Wait(1.0f);  // the fade to black, then the menu
  ASSERT_EQ(session.world().activeScene(), "Menu");
  choose();
  if (HasFatalFailure()) return;
  const engine::Json after = report();
  for (const char* field : {"variant", "board", "jewels", "tray", "score", "bestScore", "countStep", "unique"})
    EXPECT_EQ(after[field], before[field]) << field;
}

INSTANTIATE_TEST_SUITE_P(Variants, MenuResume, ::testing::Values(10, 11),
                         [](const auto& info) { return "Variant" + std::to_string(info.param); });

}  // namespace
