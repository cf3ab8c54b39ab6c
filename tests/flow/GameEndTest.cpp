// The end of a game and the two new starts: the dead end after which nothing fits, the
// game-over sequence with its timing and what it stores, the end caption, replay and restart.

#include <algorithm>

#include "game/flow/TimeCount.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/PanelMotion.h"
#include "scenes/MenuScene.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

// Drives the game into a dead end and follows what comes after: the offer or the game-over
// sequence, then replay or restart. Several tests boot from a stored game in which the piece of
// slot 0, dropped at (0, 0), leaves no move, then read the flags, the store on disk and the logged
// panel calls at set moments. Handlers put into FlowSeams replace a panel or look at the state in
// the middle of a call. The second chance is offered once per game and manager().isSaveMe records
// that, so setting it beforehand leads straight to the sequence.
class GameEnd : public PlayScene {
 protected:
  // The stored best of 50 is low enough for the 101 points after the last drop to beat it. The 60
  // seconds matter to the timed variant, whose countdown must not run out before the dead end
  // comes.
  void BootBeforeTheEnd(int variant = 8) {
    Boot(variant, [] {
      TutorialDone();
      Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 50);
      GameData game = AlmostOverGame();
      game.countTimeLeft = 60;
      StoreGame(game);
    });
  }

  // A scene without the second-chance panel: the controller declines the offer itself.
  static void WithoutOfferPanel() {
    FlowSeams::Current().saveMe.Show.Clear();
    FlowSeams::Current().saveMe.Hide.Clear();
  }

  bool Called(const std::string& call) const {
    return std::find(panelCalls.begin(), panelCalls.end(), call) != panelCalls.end();
  }
};

TEST_F(GameEnd, ADeadEndWithPointsStoresTheBestAndDropsTheSavedGameBeforeTheSequenceWaits) {
  BootBeforeTheEnd();
  WithoutOfferPanel();
  DropPiece(InSlot(0), 0, 0);
  const double end = Now();

  EXPECT_TRUE(Data::isGameOver);
  EXPECT_TRUE(Data::isPauseGame);
  EXPECT_TRUE(manager().isSaveMe) << "the offer counts as made even with no panel to show it";
  EXPECT_TRUE(manager().isHighScore);
  EXPECT_TRUE(manager().spriteEnd->gameObject()->activeSelf());
  EXPECT_TRUE(Played("over"));
  EXPECT_TRUE(Played("Up"));
  EXPECT_TRUE(Called("gameOver.ResetScore"));
  EXPECT_FALSE(Called("gameOver.SetActive 1 1"));

  // Nothing has run since the drop, so what the disk holds now was stored before the 3 s wait; an
  // app closed during the wait keeps its new best.
  ReloadStoreFromDisk();
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), 101);
  EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA));

  app().Run(2.4f);
  EXPECT_EQ(Data::idPopup, 0);
  EXPECT_FLOAT_EQ(manager().board->position().y, 1.1f) << "the board waits 2.5 s before it leaves";

  // 2.4 + 0.7 makes 3.1 s, just past the moment the panel opens. By then the board and the tray
  // are at 12 and -8, where the opening starts them, and the old pieces are gone.
  app().Run(0.7f);
  EXPECT_GT(Now() - end, 3.0);
  EXPECT_EQ(Data::idPopup, 2);
  EXPECT_TRUE(Called("gameOver.SetActive 1 1"));
  EXPECT_TRUE(Called("gameOver.SetScore 101"));
  EXPECT_TRUE(Called("gameOver.SetBest 101"));
  EXPECT_TRUE(manager().blocks.empty());
  EXPECT_FLOAT_EQ(manager().board->position().y, 12.0f);
  EXPECT_FLOAT_EQ(manager().bot->position().y, -8.0f);
  EXPECT_FALSE(manager().spriteEnd->gameObject()->activeSelf());
}

TEST_F(GameEnd, InTheTimedVariantTheCountdownStopsFirst) {
  BootBeforeTheEnd(9);
  WithoutOfferPanel();
  // The boot may have logged a reset of its own, which would satisfy the check after the drop.
  panelCalls.clear();
  ASSERT_NE(TimeCount::instance, nullptr);
  DropPiece(InSlot(0), 0, 0);
  EXPECT_TRUE(Called("gameOver.ResetScore"));
  EXPECT_EQ(TimeCount::instance->countTimeLeft, 60);
  app().Run(5);
  EXPECT_EQ(TimeCount::instance->countTimeLeft, 60) << "no tick after the game is over";
}

TEST_F(GameEnd, ALaterDeadEndInTheSameGameEndsItWithoutAnotherOffer) {
  BootBeforeTheEnd();
  // A game whose one offer is used up and which plays on. The offer's handlers are not cleared
  // here, so it is isSaveMe that keeps it from coming again.
  manager().isSaveMe = true;
  Data::isGameOver = false;
  DropPiece(InSlot(0), 0, 0);
  EXPECT_TRUE(Data::isGameOver);
  ReloadStoreFromDisk();
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), 101);
  EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA)) << "the sequence itself drops the saved game";
  app().Run(3.1f);
  EXPECT_EQ(Data::idPopup, 2);
}

TEST_F(GameEnd, AFirstDeadEndWithPointsOffersTheSecondChanceWithTheBestAlreadyOnDisk) {
  BootBeforeTheEnd();
  int offers = 0;
  // The expectations run inside the handler, so they see the state at the moment the panel is
  // asked to show: the best must be on disk and the saved game gone before that call, not merely
  // by the end of the frame.
  FlowSeams::Current().saveMe.Show.Fill([&] {
    ++offers;
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_TRUE(manager().isSaveMe);
    ReloadStoreFromDisk();
    EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), 101);
    EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA));
  });
  DropPiece(InSlot(0), 0, 0);
  EXPECT_EQ(offers, 1);
  EXPECT_FALSE(Data::isPauseGame) << "the offer is not the end of the game";
  EXPECT_FALSE(Played("over"));
  // 3.5 s is longer than the sequence takes to open its panel, so one started behind the offer
  // would show here.
  app().Run(3.5f);
  EXPECT_NE(Data::idPopup, 2);
  EXPECT_FALSE(Called("gameOver.SetActive 1 1"));
}

TEST_F(GameEnd, TheSequenceFreezesTheGameAndStoresBeforeTheBoardTurnsOver) {
  BootBeforeTheEnd();
  manager().isSaveMe = true;
  auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
  std::vector<std::string> seen;
  // The two handlers serve as probes and note the state when they are called. Comparing the list
  // as a whole fixes the order: the over sound and both flags, the panel reset, the best on disk,
  // the rockets' return and at last the Up sound.
  FlowSeams::Current().gameOver.ResetScore.Fill([&] {
    seen.push_back("panel reset: sound over " + flag(Played("over")) + ", sound Up " + flag(Played("Up")) +
                   ", isPauseGame " + flag(Data::isPauseGame) + ", isGameOver " + flag(Data::isGameOver));
  });
  FlowSeams::Current().poolsRocket.PoolObject.Fill([&] {
    ReloadStoreFromDisk();
    seen.push_back("rockets back: best on disk " + std::to_string(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE)) +
                   ", sound Up " + flag(Played("Up")));
  });
  DropPiece(InSlot(0), 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"panel reset: sound over 1, sound Up 0, isPauseGame 1, isGameOver 1",
                                             "rockets back: best on disk 101, sound Up 0"}));
  EXPECT_TRUE(Played("Up"));
}

TEST_F(GameEnd, TheBackKeyOnTheOfferDeclinesIt) {
  Boot(8);
  Data::isGameOver = true;
  Data::idPopup = 7;
  PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(Data::isPauseGame);
  EXPECT_TRUE(manager().spriteEnd->gameObject()->activeSelf());
  EXPECT_EQ(manager().spriteEnd->sprite->name, "caption_no_moves");
  app().Run(3.1f);
  EXPECT_EQ(Data::idPopup, 2);
}

struct CaptionCase {
  int variant;
  bool isNoMove;
  const char* sprite;
};

class Caption : public GameEnd, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, EachEndShowsItsCaptionAndPulses) {
  Boot(GetParam().variant);
  manager().SetTxtEnd(true, GetParam().isNoMove);
  EXPECT_EQ(manager().spriteEnd->sprite->name, GetParam().sprite);
  engine::Transform* caption = manager().spriteEnd->transform();
  // The readings fall at 0.45, 0.7 and 1 s after the caption is shown: before the pulse, while it
  // is large, and after it, when the scale must be back at 1.
  app().Run(0.45f);
  EXPECT_FLOAT_EQ(caption->localScale().x, 1.0f) << "the pulse waits 0.5 s";
  app().Run(0.25f);
  EXPECT_GT(caption->localScale().x, 1.5f);
  app().Run(0.3f);
  EXPECT_FLOAT_EQ(caption->localScale().x, 1.0f);

  manager().SetTxtEnd(false, false);
  app().Run(0.5f);
  EXPECT_FALSE(manager().spriteEnd->gameObject()->activeSelf());
}

// With isNoMove set, variants 9 and 11 show the common caption in place of their own, because a
// timed or a bomb game can also end for lack of a move.
INSTANTIATE_TEST_SUITE_P(GameOver, Caption,
                         ::testing::Values(CaptionCase{8, false, "caption_no_moves"},
                                           CaptionCase{10, false, "caption_no_moves"},
                                           CaptionCase{9, false, "caption_time_up"},
                                           CaptionCase{11, false, "caption_bomb"},
                                           CaptionCase{9, true, "caption_no_moves"},
                                           CaptionCase{11, true, "caption_no_moves"}));

TEST_F(GameEnd, ReplayAfterAGameOverStartsAFreshGameWithTheStoredBest) {
  BootBeforeTheEnd();
  WithoutOfferPanel();
  DropPiece(InSlot(0), 0, 0);
  app().Run(3.2f);
  ASSERT_EQ(Data::idPopup, 2);

  // The flags, the score and the board are reset inside the call, before another frame runs. The
  // new tray waits, and the readings at 1.4 and 2.1 s close in on its delay.
  manager().RePlayButton();
  EXPECT_FALSE(Data::isGameOver);
  EXPECT_FALSE(Data::isPauseGame);
  EXPECT_EQ(Data::idPopup, 0);
  EXPECT_EQ(OccupiedCells(), 0);
  EXPECT_EQ(manager().score, 0);
  EXPECT_EQ(manager().bestScore, 101);
  EXPECT_FALSE(manager().isSaveMe);
  EXPECT_FALSE(manager().isHighScore);
  app().Run(1.4f);
  EXPECT_TRUE(manager().blocks.empty()) << "the new pieces come 1.5 s after the replay";
  EXPECT_FLOAT_EQ(manager().board->position().y, 1.1f);
  app().Run(0.7f);
  ASSERT_EQ(manager().blocks.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(InSlot(k)->transform()->position().x, Data::POS_BLOCK_BOT[k]);
}

// Replay has other callers than the game-over panel (the simulator's replay, for one): run
// during a game, before the board's cells exist, or twice within the deal's delay, it still
// starts one fresh game with one tray of three.
TEST_F(GameEnd, ReplayDuringAGameOrTwiceInARowDealsOneTray) {
  struct Case {
    const char* label;
    float bootSeconds;    // how far the scene has opened when the first replay comes
    float secondAfter;    // the second replay this long after the first; below 0: none
  };
  const Case cases[] = {
      {"during a game", kOpeningSeconds, -1},
      {"twice within a tenth of a second", kOpeningSeconds, 0.1f},
      {"before the scene has run a frame", 0, -1},
      {"before the cells exist", 0.1f, -1},
      {"twice before the cells exist", 0.1f, 0.05f},
  };
  for (const Case& c : cases) {
    Boot(8, TutorialDone, c.bootSeconds);
    manager().RePlayButton();
    if (c.secondAfter >= 0) {
      app().Run(c.secondAfter);
      manager().RePlayButton();
    }
    // Long enough for a surplus deal to show: the scene's own deal comes 2.2 s after its start,
    // the replay's 1.5 s after the call. Two deals would leave six pieces.
    app().Run(3.0f);
    ASSERT_EQ(manager().blocks.size(), 3u) << c.label;
    for (int k = 0; k < 3; ++k) EXPECT_NE(InSlot(k), nullptr) << c.label << ", slot " << k;
    EXPECT_EQ(OccupiedCells(), 0) << c.label;
    DropPiece(InSlot(0), 3, 3);
    EXPECT_GT(manager().score, 0) << c.label << ": the new game plays";
  }
}

// A rocket of the game being left that lands after the replay runs the move check on the
// empty tray, which deals three pieces at score 0; the replay's own deal must not add three more.
TEST_F(GameEnd, AMoveCheckBeforeTheReplaysDealLeavesOneTray) {
  Boot(8);
  manager().RePlayButton();
  app().Run(0.5f);
  // At 0.5 s the replay's own deal is still a second away and the tray is empty, so this call
  // deals. After 2 s more, that moment has passed.
  manager().CheckAbilitiContinue();
  app().Run(2.0f);
  ASSERT_EQ(manager().blocks.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NE(InSlot(k), nullptr) << "slot " << k;
}

// Called between frames, as a tool calls it, the replay's completing of every animation can
// finish the fade of a way home and leave the scene there and then.
TEST_F(GameEnd, AReplayThatCompletesTheWayHomeLeavesTheGameAlone) {
  RegisterMenuScene();
  Boot(8);
  GoHome();
  // The call completes the running fade, which changes the scene and removes the controller while
  // its own method is still at work. From there on the method must not touch its members, nor may
  // the test use manager() again.
  manager().RePlayButton();
  app().Run(0.5f);
  EXPECT_EQ(Manager::instance, nullptr) << "the scene was left";
}

TEST_F(GameEnd, ReplayDuringTheTutorialStartsItsStepAgain) {
  Boot(8, /*store=*/{});
  ASSERT_EQ(Data::countHelp, 0);
  ASSERT_EQ(manager().blocks.size(), 1u);
  const int step0Kind = manager().blocks[0]->id;
  manager().RePlayButton();
  app().Run(3.0f);
  ASSERT_EQ(manager().blocks.size(), 1u) << "the step's one piece, not a tray of three";
  EXPECT_EQ(manager().blocks[0]->id, step0Kind);
  EXPECT_EQ(Data::countHelp, 0);
  EXPECT_TRUE(manager().guid_hand->gameObject()->activeSelf()) << "the hand shows the way again";
}

struct RestartCase {
  const char* name;
  bool filledBoard;
  float trayArrives;  // seconds after the restart until the new pieces start sliding in
};

class Restart : public GameEnd, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, RestartDropsTheSavedGameAndDealsANewTray) {
  const RestartCase& c = GetParam();
  const std::vector<std::string> board = c.filledBoard ? kAlmostFull : std::vector<std::string>(8, "........");
  Boot(8, [&] {
    TutorialDone();
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 300);
    StoreGame(SavedGame(120, BoardFromRows(board), {{0, 0, 1}}));
  });
  manager().ResetButton();
  EXPECT_EQ(OccupiedCells(), 0);
  EXPECT_EQ(manager().score, 0);
  EXPECT_EQ(manager().bestScore, 300);
  ReloadStoreFromDisk();
  EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA));
  // Unlike a replay, a restart deals at once; the pieces wait 7 units to the right of their slots
  // until the slide begins.
  ASSERT_EQ(manager().blocks.size(), 3u);
  Block* left = InSlot(0);

  app().Run(c.trayArrives - 0.05f);
  EXPECT_FLOAT_EQ(left->transform()->position().x, Data::POS_BLOCK_BOT[0] + 7);
  app().Run(0.6f);
  EXPECT_FLOAT_EQ(left->transform()->position().x, Data::POS_BLOCK_BOT[0]);
  EXPECT_FALSE(Data::isPlayEffect);
}

// With a filled board the tray sets off a second later, at 1.7 instead of 0.7 s.
INSTANTIATE_TEST_SUITE_P(GameOver, Restart,
                         ::testing::Values(RestartCase{"EmptyBoard", false, 0.7f},
                                           RestartCase{"FilledBoard", true, 1.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
