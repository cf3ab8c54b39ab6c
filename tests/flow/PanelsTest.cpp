// The play screen's display and its panels in the real scene: the counters, the score pop-up,
// the light sweep, the click pulse, the game-over and new-best panels at the end of a game and
// the settings panel, all driven by real touches on their buttons.

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/TimeCount.h"
#include "game/presentation/ButtonClickEffect.h"
#include "game/presentation/CaptionWords.h"
#include "game/presentation/CustomSpine.h"
#include "game/presentation/FlashLight.h"
#include "game/presentation/GameOver.h"
#include "game/presentation/GamePlayUI.h"
#include "game/presentation/HighScore.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/NamedButton.h"
#include "game/presentation/PoolCrack.h"
#include "game/presentation/ScoreAndEffect.h"
#include "game/presentation/Setting.h"
#include "game/services/LeaderBoard.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/World.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {


// Boots the play scene with its panels, sends touches and keys, lets game time run and reads back
// what the panels, counters, sounds and store show. Tests choose the stored data in Boot's
// callback and then act and wait, and many of the waits are themselves the timing being checked.
// Data::idPopup tells which panel is in front: 0 for none, 1 for settings, 2 for game over and 10
// for new best. Data::isPauseGame and Data::isPlayEffect are shared flags that opening the
// settings panel sets and closing it clears.
class Panels : public PlayScene {
 protected:
  // Runs before the test body, so the flag is already off when the test calls Boot.
  void SetUp() override { recordPanels = false; }

  // Stores a game about to end and the best score it will be measured against. The tests below see
  // that game finish with 101 points, so a stored best of 50 is beaten and one of 500 is not.
  void BootNearTheEnd(int storedBest, int variant = 8) {
    Boot(variant, [storedBest] {
      TutorialDone();
      Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, storedBest);
      StoreGame(AlmostOverGame());
    });
  }

  // Counts over all sounds recorded so far, including those of opening a panel. Tests that care
  // about one action take the count before it and compare the difference.
  int Count(const std::string& sound) const {
    const std::vector<std::string> names = SoundsPlayed();
    return static_cast<int>(std::count(names.begin(), names.end(), sound));
  }

  static std::vector<std::string> Shown() { return ShownPanels(); }

  static std::string CounterScore() { return GamePlayUI::instance->txtScore->text; }
  static std::string CounterBest() { return GamePlayUI::instance->txtBest->text; }
};

// --- Counters --------------------------------------------------------------------------------

TEST_F(Panels, ResetShowsZeroAndTheStoredBestAtOnceAndALaterScoreCountsUpOverASecond) {
  Boot(8, [] {
    TutorialDone();
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 300);
  });
  GamePlayUI& ui = *GamePlayUI::instance;
  ui.SetScore(900);
  app().Run(0.3f);
  ui.ResetScore();
  EXPECT_EQ(CounterScore(), "0");
  EXPECT_EQ(CounterBest(), "300");
  app().Run(0.3f);
  EXPECT_EQ(CounterScore(), "0") << "the count of the game before does not come back";

  // Sampled at 0.5 s, 0.8 s and 1.05 s: still below 120 at the first two and exact at the third,
  // which places the end of the count close to one second.
  ui.SetScore(120);
  app().Run(0.5f);
  const int halfway = std::stoi(CounterScore());
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 120);
  app().Run(0.3f);
  EXPECT_LT(std::stoi(CounterScore()), 120);
  app().Run(0.25f);
  EXPECT_EQ(CounterScore(), "120");
}

TEST_F(Panels, SettingClickDoesNothingWhilePausedOrWhileAPanelIsMoving) {
  Boot(8);
  // Sets one flag at a time, so each has to block the click by itself; setting both would hide a
  // missing check.
  for (bool paused : {true, false}) {
    Data::isPauseGame = paused;
    Data::isPlayEffect = !paused;
    GamePlayUI::instance->SettingClick();
    app().Run(0.5f);
    EXPECT_FALSE(PanelShown("Setting")) << paused;
    EXPECT_EQ(Data::idPopup, 0) << paused;
  }
  // With both flags clear the button opens the panel, which shows that the refusals above came
  // from the flags. Opening sets both again.
  Data::isPauseGame = Data::isPlayEffect = false;
  TapButton("GamePlay/Setting");
  EXPECT_TRUE(PanelShown("Setting"));
  EXPECT_EQ(Data::idPopup, 1);
  EXPECT_TRUE(Data::isPauseGame);
  EXPECT_TRUE(Data::isPlayEffect);
}

// --- Score pop-up ------------------------------------------------------------------------------

struct PopUpCase {
  const char* name;
  int lines;
  float x;
  float shownAt;               // where label and praise stand
  const char* praise;          // nullptr: none
};

// One line gives a bare label at the given x, 0.1 above the given point. From two lines on a
// praise picture is added 0.6 above the label, and both are held inside a limit that narrows with
// the praise: 2.52 for two lines, 2.4 for three and 1.9 for four. Six lines still use praise_5.
class PopUp : public Panels, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(PopUp, TheLabelAndThePraiseStayInsideTheirLimit) {
  const PopUpCase& c = GetParam();
  Boot(8);
  ScoreAndEffect& popUps = *ScoreAndEffect::instance;
  // The second argument picks the label, the third is the point and the last is the number shown.
  popUps.SetActive(c.lines, 3, {c.x, 1.0f, -3}, 864);
  engine::Transform* label = popUps.scores[3];
  EXPECT_TRUE(label->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(label->position().x, c.shownAt);
  EXPECT_EQ(popUps.txtScores[3]->text, "864");
  // No praise is expected, so the test ends here; the checks below read the praise picture.
  if (c.praise == nullptr) {
    EXPECT_FLOAT_EQ(label->position().y, 1.1f);
    EXPECT_FALSE(popUps.effect->gameObject()->activeSelf());
    return;
  }
  EXPECT_FLOAT_EQ(label->position().y, 1.0f);
  ASSERT_TRUE(popUps.effect->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(popUps.effect->position().x, c.shownAt);
  EXPECT_FLOAT_EQ(popUps.effect->position().y, 1.6f);
  EXPECT_EQ(popUps.sprEffect->sprite->name, c.praise);
}

INSTANTIATE_TEST_SUITE_P(Panels, PopUp,
                         ::testing::Values(PopUpCase{"OneLineAtTheRightEdge", 1, 3.0f, 3.0f, nullptr},
                                           PopUpCase{"TwoLinesAtTheRightEdge", 2, 3.0f, 2.52f, "praise_2"},
                                           PopUpCase{"ThreeLinesAtTheLeftEdge", 3, -3.0f, -2.4f, "praise_3"},
                                           PopUpCase{"FourLinesAtTheLeftEdge", 4, -3.0f, -1.9f, "praise_4"},
                                           PopUpCase{"SixLinesInTheMiddle", 6, 0.5f, 0.5f, "praise_5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A label belongs to its index, and showing it again does not stop the timer already running. The
// second pop-up starts at 0.8 s and is gone at 1.3 s, after only half a second, because the first
// one's timer hides it.
TEST_F(Panels, APopUpSharingTheLabelIsHiddenByTheFirstOnesTimer) {
  Boot(8);
  ScoreAndEffect& popUps = *ScoreAndEffect::instance;
  engine::Transform* label = popUps.scores[0];
  popUps.SetActive(1, 0, {0, 0, -3}, 72);
  app().Run(0.8f);
  popUps.SetActive(1, 0, {1, 1, -3}, 144);
  EXPECT_EQ(popUps.txtScores[0]->text, "144");
  app().Run(0.5f);  // 1.3 s after the first
  EXPECT_FALSE(label->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(label->localScale().x, 0.0f);

  // With praise the label waits 0.4 s to grow and stays 1.6 s; the praise goes after 1.2 s.
  popUps.SetActive(2, 1, {0, 0, -3}, 216);
  // The samples fall at 0.35 s, 1.35 s and 1.65 s after the pop-up: before the label grows, after
  // the praise has gone but before the label goes, and after both.
  app().Run(0.35f);
  EXPECT_FLOAT_EQ(popUps.scores[1]->localScale().x, 0.0f);
  app().Run(1.0f);
  EXPECT_FALSE(popUps.effect->gameObject()->activeSelf());
  EXPECT_TRUE(popUps.scores[1]->gameObject()->activeSelf());
  app().Run(0.3f);
  EXPECT_FALSE(popUps.scores[1]->gameObject()->activeSelf());
}

// --- Light sweep, throttled animation, click pulse -------------------------------------------

TEST_F(Panels, TheLightSweepsAfterFourSecondsThenEveryFifteenThroughTheOccupiedCellsOnly) {
  Boot(8, [] {
    TutorialDone();
    StoreGame(SavedGame(10, BoardFromRows({"........", "........", "........", "........", "........",
                                           "........", "........", "#......."}),
                        {{0, 0, 1}}));
  });
  engine::Transform* light = engine::World::Current().Find("FlashLight")->transform();
  auto masked = [this](int i, int j) { return cells().cells[i][j]->spriteMask->enabled(); };
  // Boot has already used up kOpeningSeconds of the first four seconds, so that is subtracted, and
  // this stops 0.05 s before the first sweep.
  app().Run(4.0f - kOpeningSeconds - 0.05f);
  EXPECT_FLOAT_EQ(light->position().x, FlashLight::START.x);
  EXPECT_FALSE(masked(0, 0));
  app().Run(0.1f);
  EXPECT_TRUE(masked(0, 0));
  EXPECT_FALSE(masked(0, 1)) << "an empty cell shows no light";
  EXPECT_GT(light->position().x, FlashLight::START.x);
  app().Run(4.0f);
  EXPECT_FLOAT_EQ(light->position().x, FlashLight::START.x);
  EXPECT_FALSE(masked(0, 0));
  // The clock stands at 8.05 s here and the second sweep is due at 4 + 15 = 19 s. This stops at
  // 18.9 s and the next step goes to 19.1 s.
  app().Run(19.0f - 8.05f - 0.1f);
  EXPECT_FALSE(masked(0, 0));
  app().Run(0.2f);
  EXPECT_TRUE(masked(0, 0)) << "the second sweep starts 15 s after the first";
}

// An interval of 1/24 s is 2.5 frames at 60 frames a second, so updates come after two or three
// frames in turn. Dropping the remainder would make each one wait three full frames and give 20
// updates in the second instead of 24.
TEST_F(Panels, AThrottledAnimationMovesAboutEveryThirdFrameAndKeepsTheRemainder) {
  Boot(8);
  engine::GameObject* object = engine::GameObject::Create("Decoration");
  auto* animation = object->AddComponent<KeyframeAnimation>();
  animation->clips.push_back(AnimationClip{"spin", 10, {{object->transform(), nullptr, nullptr,
                                                         {AnimationKey{0, {}, engine::Vector3::one(), 0, 1, nullptr},
                                                          AnimationKey{10, {}, engine::Vector3::one(), 360, 1,
                                                                       nullptr}}}}});
  animation->SetAnimation("spin", false);
  auto* spine = object->AddComponent<CustomSpine>();
  app().Step();  // Start: one update at once
  ASSERT_EQ(spine->updates(), 1);
  app().Run(1.0f);
  // 60 frames of 1/60 s against an interval of 1/24 s with the remainder kept: 24 updates.
  EXPECT_EQ(spine->updates(), 25);
  // The clip has still advanced by almost the whole second, so each update passes on all the time
  // gathered since the last one, not a single frame's worth.
  EXPECT_GT(animation->clipTime(), 0.95f);
}

TEST_F(Panels, AClickPulsesWithOneBtnAndAOneShotButtonClicksOnlyOnce) {
  Boot(8);
  TapButton("GamePlay/Setting");
  app().Run(0.5f);
  auto* sound = FindReachableButton("Setting/Sound")->gameObject()->GetComponent<ButtonClickEffect>();
  ASSERT_NE(sound, nullptr);
  // Taken after the tap that opened the panel, so the sound of that tap is not counted.
  const int before = Count("btn");
  sound->ClickEffect();
  sound->ClickEffect();  // while the pulse runs
  EXPECT_EQ(Count("btn"), before + 1);
  app().Run(0.5f);
  sound->ClickEffect();
  EXPECT_EQ(Count("btn"), before + 2);

  app().Run(0.5f);
  // From here one more click sounds and the later ones stay silent, although each pulse has had
  // time to finish. That separates this flag from the blocking during a pulse seen above.
  sound->oneClick = true;
  sound->ClickEffect();
  app().Run(0.5f);
  sound->ClickEffect();
  app().Run(0.5f);
  sound->ClickEffect();
  EXPECT_EQ(Count("btn"), before + 3);
}

// --- Game over and new best ------------------------------------------------------------------

TEST_F(Panels, ASixDigitScoreDropsToTheSmallFontAsTheCountPasses99999) {
  Boot(8);
  GameOver& panel = *GameOver::instance;
  panel.ResetScore();
  const int ticksBefore = Count("score");
  panel.SetScore(123456);
  bool sawLarge = false, sawSmall = false;
  // 130 frames are about 2.17 s, just over the two-second count, so the loop sees it from start to
  // end.
  for (int frame = 0; frame < 130; ++frame) {
    app().Step();
    const int shown = std::stoi(panel.txtScore->text);
    if (shown <= 99999) {
      EXPECT_GT(panel.txtScore->fontSize, GameOver::SMALL_FONT_SIZE) << shown;
      sawLarge = true;
    } else {
      EXPECT_EQ(panel.txtScore->fontSize, GameOver::SMALL_FONT_SIZE) << shown;
      sawSmall = true;
    }
  }
  // Without these two flags the loop would pass even if the count jumped straight to its final
  // value and one of the font checks never ran.
  EXPECT_TRUE(sawLarge);
  EXPECT_TRUE(sawSmall);
  EXPECT_EQ(panel.txtScore->text, "123456");
  // A tick at once and every 0.287 s while the two-second count runs: 0, 0.287 ... 1.722.
  EXPECT_EQ(Count("score") - ticksBefore, 7);
}

struct EndCase {
  const char* name;
  int storedBest;
  bool newBest;
};

class GameEndPanels : public Panels, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameEndPanels, TheNewBestPanelOpensOnlyForANewBestAndShowsWhatTheGameOverPanelCountsTo) {
  const EndCase& c = GetParam();
  BootNearTheEnd(c.storedBest);
  // Removes the key so that the default of -1 later shows whether this game wrote it. It is
  // written for a new best only.
  engine::PlayerPrefs::DeleteKey("bestScore");
  EndTheGameDecliningTheSecondChance();
  ASSERT_TRUE(PanelShown("GameOver"));
  // Both cases start with the game-over panel in front. The new-best panel opens over it during
  // the following wait, which changes the value from 2 to 10.
  EXPECT_EQ(Data::idPopup, 2);
  app().Run(3.0f);
  EXPECT_EQ(Data::idPopup, c.newBest ? 10 : 2);
  const std::string best = c.newBest ? "101" : std::to_string(c.storedBest);
  EXPECT_EQ(GameOver::instance->txtScore->text, "101");
  EXPECT_EQ(GameOver::instance->txtHighScore->text, best);
  EXPECT_EQ(PanelShown("HighScore"), c.newBest);
  EXPECT_EQ(Count("newbest"), c.newBest ? 1 : 0);
  if (c.newBest) {
    EXPECT_EQ(HighScore::instance->txtScore->text, "101");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("bestScore", -1), 101);
  } else {
    EXPECT_EQ(engine::PlayerPrefs::GetInt("bestScore", -1), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, GameEndPanels,
                         ::testing::Values(EndCase{"NewBest", 50, true}, EndCase{"NoNewBest", 500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each variant's panels carry its own title: a ribbon with its words on the game-over panel,
// a badge on the leaderboard.
struct TitleCase {
  const char* name;
  int variant;
  const char* gameOverRibbon;
  const char* gameOverWords;
  const char* leaderBoardBadge;
};

class VariantTitles : public Panels, public ::testing::WithParamInterface<TitleCase> {};

// Opens both panels directly instead of playing a game to its end, since the titles depend on the
// variant alone. The frame after that lets them be applied before they are read.
TEST_P(VariantTitles, TheGameOverAndLeaderboardPanelsShowTheVariantsOwnTitle) {
  const TitleCase& c = GetParam();
  Boot(c.variant);
  GameOver::instance->SetActive(true, false);
  LeaderBoard::instance->SetData({}, 0, 1, 0);
  app().Step();
  engine::Image* ribbon = GameOver::instance->title;
  ASSERT_NE(ribbon->sprite, nullptr);
  EXPECT_EQ(ribbon->sprite->name, c.gameOverRibbon);
  // The words are not part of the ribbon's picture: they are a separate text, reached through a
  // component on the same object.
  EXPECT_EQ(ribbon->gameObject()->GetComponent<CaptionWords>()->labelText->text, c.gameOverWords);
  ASSERT_NE(LeaderBoard::instance->title->sprite, nullptr);
  EXPECT_EQ(LeaderBoard::instance->title->sprite->name, c.leaderBoardBadge);
}

INSTANTIATE_TEST_SUITE_P(Panels, VariantTitles,
                         ::testing::Values(TitleCase{"Classic", 8, "title_classic", "Classic", "lb_title_88"},
                                           TitleCase{"Large", 10, "title_1010", "Classic 10x10", "lb_title_1010"},
                                           TitleCase{"Timed", 9, "title_time", "Time", "token_time"},
                                           TitleCase{"Bomb", 11, "title_bomb", "Bomb", "token_bomb"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With two panels open, the first key press closes the upper one and hands the input back to the
// game-over panel. The second acts as Replay there, so the panel closes and a new game starts.
TEST_F(Panels, TheBackKeyClosesTheNewBestPanelOnlyThenReplaysFromTheGameOverPanel) {
  BootNearTheEnd(50);
  EndTheGameDecliningTheSecondChance();
  app().Run(3.0f);
  ASSERT_EQ(Shown(), (std::vector<std::string>{"GameOver", "HighScore"}));
  PressKey(engine::KeyCode::Escape);
  app().Run(0.5f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"GameOver"});
  EXPECT_EQ(Data::idPopup, 2);

  PressKey(engine::KeyCode::Escape);
  app().Run(0.5f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Advert"}) << "only the interstitial that Replay asks for";
  EXPECT_EQ(Data::idPopup, 0);
  EXPECT_FALSE(Data::isPauseGame);
  app().Run(2.0f);
  EXPECT_EQ(manager().blocks.size(), 3u) << "a fresh game";
  EXPECT_EQ(CounterScore(), "0");
  // The 101 of the finished game replaced the stored 50 and is carried over into the new game's
  // counter.
  EXPECT_EQ(CounterBest(), "101");
}

TEST_F(Panels, RateAndRankOnTheGameOverPanelOnlyClick) {
  // A stored best of 500 keeps the new-best panel away, so the game-over panel stays in front and
  // its buttons can be reached.
  BootNearTheEnd(500);
  EndTheGameDecliningTheSecondChance();
  app().Run(2.5f);
  for (const char* button : {"GameOver/Rate", "GameOver/Rank"}) {
    const int clicks = Count("btn");
    TapButton(button);
    app().Run(0.5f);
    EXPECT_EQ(Count("btn"), clicks + 1) << button;
    EXPECT_EQ(Shown(), std::vector<std::string>{"GameOver"}) << button;
    EXPECT_EQ(Data::idPopup, 2) << button;
  }
  EXPECT_TRUE(app().platform().openedUrls().empty());
}

// --- Settings --------------------------------------------------------------------------------

TEST_F(Panels, TheBackKeyOnTheSettingsPanelResumes) {
  Boot(8);
  PressKey(engine::KeyCode::Escape);
  app().Run(0.5f);
  ASSERT_EQ(Shown(), std::vector<std::string>{"Setting"});
  EXPECT_TRUE(Setting::instance->blackImage->enabled());
  PressKey(engine::KeyCode::Escape);
  app().Run(0.5f);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_FALSE(Setting::instance->blackImage->enabled());
  EXPECT_FALSE(Data::isPauseGame);
  EXPECT_FALSE(Data::isPlayEffect);
  EXPECT_EQ(Data::idPopup, 0);
}

TEST_F(Panels, EachPressOfTheSoundSwitchIsOnDiskAtOnce) {
  Boot(8);
  TapButton("GamePlay/Setting");
  app().Run(0.5f);
  // The sound is on at the start, so the first press gives 0 and the second gives 1.
  for (int expected : {0, 1}) {
    TapButton("Setting/Sound");
    EXPECT_EQ(Data::isSound, expected);
    EXPECT_EQ(Setting::instance->sprSoundOff->enabled(), expected == 0);
    // Reloaded before any more game time passes, so a write put off until later would be missed.
    // The default of -1 tells a missing key from a stored 0.
    ReloadStoreFromDisk();
    EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_SOUND, -1), expected);
    app().Run(0.5f);
  }
}

TEST_F(Panels, TheMusicSwitchPausesThePlayingMusicAndDoesNotRestartItWhenItPlaysAlready) {
  Boot(8);
  MusicManager::Spawn();
  MusicManager* music = MusicManager::instance;
  Data::isMusic = 1;
  music->Play(music->audioSourceBG, 1.0f);
  // Counts how often the music was started, which IsPlaying cannot tell: music that was started
  // over reads as playing too.
  auto starts = [this] {
    int count = 0;
    for (const auto& sound : app().platform().playedSounds()) count += sound.name == "music_bg" ? 1 : 0;
    return count;
  };
  const int started = starts();
  TapButton("GamePlay/Setting");
  app().Run(0.5f);
  TapButton("Setting/Music");
  EXPECT_EQ(Data::isMusic, 0);
  EXPECT_FALSE(music->IsPlaying(music->audioSourceBG));
  EXPECT_TRUE(Setting::instance->sprMusicOff->enabled());
  app().Run(0.5f);
  TapButton("Setting/Music");
  EXPECT_TRUE(music->IsPlaying(music->audioSourceBG));
  // Switching on after a pause counts as one more start; the second check below expects no further
  // one.
  EXPECT_EQ(starts(), started + 1);

  // The switch reads off while the music still plays (a store edited by hand): on again does
  // not start it over.
  Data::isMusic = 0;
  app().Run(0.5f);
  TapButton("Setting/Music");
  EXPECT_EQ(Data::isMusic, 1);
  EXPECT_EQ(starts(), started + 1);
  ReloadStoreFromDisk();
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_MUSIC, -1), 1);
}

struct HomeCase {
  const char* name;
  bool afterGameOver;
};

class Home : public Panels, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(Home, HomeSavesARunningGameButNotAFinishedOneAndOpensTheMenu) {
  // The body runs once for each case in the same process; the static makes the scene be registered
  // the first time only.
  static const bool menuRegistered = (engine::World::RegisterScene("Menu", [] {}), true);
  (void)menuRegistered;
  BootNearTheEnd(500);
  if (GetParam().afterGameOver) {
    EndTheGameDecliningTheSecondChance();
    TapButton("GameOver/Home");
  } else {
    TapButton("GamePlay/Setting");
    app().Run(0.5f);
    TapButton("Setting/Home");
  }
  // Checked right after the tap, while the play scene is still active, so the save has to happen
  // on the tap and not when the scene changes.
  ReloadStoreFromDisk();
  EXPECT_EQ(Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA), !GetParam().afterGameOver);
  EXPECT_EQ(app().world().activeScene(), "GamePlay") << "the screen darkens first";
  app().Run(0.6f);
  EXPECT_EQ(app().world().activeScene(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(Panels, Home,
                         ::testing::Values(HomeCase{"DuringAGame", false}, HomeCase{"AfterGameOver", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game is on the board 2.2 s after the start and the countdown ticks 2 s later, then every
// second.
TEST_F(Panels, InTheTimedGameNoTickComesWhileTheSettingsPanelIsOpenAndTheNextTwoSecondsAfterResume) {
  Boot(9, [] {
    TutorialDone();
    Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_TIME, true);  // the tip has been read before
  });
  app().Run(1.5f);
  const TimeCount& countdown = *TimeCount::instance;
  // One tick has come by now. The following five seconds would bring several more if the open
  // panel did not hold the countdown.
  ASSERT_EQ(countdown.countTimeLeft, 119);
  TapButton("GamePlay/Setting");
  app().Run(5.0f);
  EXPECT_EQ(countdown.countTimeLeft, 119);
  TapButton("Setting/Resume");
  // After resuming, the next tick takes two seconds and not the usual one. The two loops step
  // frame by frame to 1.95 s and 2.05 s to catch the value on either side of it.
  const double resumed = Now();
  while (Now() < resumed + 1.95) app().Step();
  EXPECT_EQ(countdown.countTimeLeft, 119);
  while (Now() < resumed + 2.05) app().Step();
  EXPECT_EQ(countdown.countTimeLeft, 118);
}

// A piece taken back while the game is paused (the back key during a drag) takes the whole
// clear preview with it.
TEST_F(Panels, APieceSentBackWhilePausedWithdrawsTheClearPreview) {
  Boot(8, [] {
    TutorialDone();
    StoreGame(SavedGame(0, BoardFromRows({"........", "........", "........", "........", "........",
                                          "........", "........", "#######."}),
                        {{0, 0, 1}}));
  });
  Block* piece = InSlot(0);
  const engine::Vector3 start = piece->transform()->position();
  Touch(start, engine::TouchPhase::Began);
  for (int frame = 0; frame < 8; ++frame) Touch(start, engine::TouchPhase::Stationary);
  // Row 0 lacks only column 7, so holding the single square over (0, 7) previews the clearing of
  // the whole row.
  const engine::Vector3 cell = Data::MatrixToPos(0, 7);
  const engine::Vector3 anchor = piece->trans[0]->localPosition() * Data::SCALE_MOVE;
  const engine::Vector3 finger(cell.x - anchor.x, cell.y - anchor.y - kLiftAboveFinger, 0);
  Touch(finger, engine::TouchPhase::Moved);
  // These three have to hold first, otherwise the checks at the end would pass without any preview
  // having been shown. The cell (0, 3) is one already on the board, whose face changes for as long
  // as the preview lasts.
  ASSERT_FALSE(PoolCrack::instance->currentObjects.empty()) << "the preview shows the clear";
  ASSERT_TRUE(cells().cells[0][7]->IsAbilityFull());
  ASSERT_NE(cells().cells[0][3]->sprFront->sprite, MyResources::instance->JewelSprite(0));

  // Takes effect in the frame run by the next touch, so the game becomes paused while the finger
  // is still down. The moves and the release after it then reach a paused game.
  app().PressKey(engine::KeyCode::Escape);
  Touch(finger, engine::TouchPhase::Moved);  // the back key opens the settings panel
  Touch(finger + engine::Vector3{0.1f, 0, 0}, engine::TouchPhase::Moved);
  Touch(finger, engine::TouchPhase::Ended);
  EXPECT_TRUE(Data::isPauseGame);
  EXPECT_TRUE(PoolCrack::instance->currentObjects.empty());
  // The square was never placed, so its cell must no longer count as filled and the row must look
  // as it did before the drag.
  EXPECT_FALSE(cells().cells[0][7]->IsAbilityFull());
  EXPECT_EQ(cells().cells[0][3]->sprFront->sprite, MyResources::instance->JewelSprite(0))
      << "the line keeps its own faces";
}

}  // namespace
