// Rockets: they turn up in every variant, launch four flying rockets after their cell's ripple
// delay when their line is cleared, clear their row and column without score, launch the
// rockets they pass at once, and hold the move check back until the last one lands.

#include "tests/flow/TokenScene.h"

namespace {

// Plays a piece into the line that holds a rocket on a board set up by rows, then steps the clock
// to moments on either side of an expected launch or landing. Times count from the drop: 0.1 s of
// ripple per cell, then about a second of flight. Data::isHaveRocketFly is the state the cases
// share: the line clear sets it, the last landing clears it, and the move check waits on it.
constexpr int kSingle = 0;
constexpr int kSquare3 = 13;

class Rockets : public TokenScene {
 protected:
  // Steps whole frames, so it may stop up to a frame late. The small margin keeps rounding in the
  // clock from costing one more frame when the target has in effect been reached.
  void RunUntil(double seconds) {
    while (Now() < seconds - 1e-6) app().Step();
  }
};

TEST_F(Rockets, AClearedRocketLaunchesAfterItsRippleDelayAndClearsItsRowAndColumnWithoutScore) {
  BootGame(8, {"...#....", "........", "...#..#.", "........", "........", "...#....", "........", ".##R####"}, {},
           {{kSingle, 1, 4}});
  DropPiece(InSlot(1), 0, 0);
  const double dropped = Now();
  // The same total is expected again after the flights, so the cells at (2, 3), (5, 3) and (7, 3)
  // must go without adding to it.
  EXPECT_EQ(manager().score, 10 + 1 + 72);
  EXPECT_TRUE(Data::isHaveRocketFly) << "set by the line holding the rocket";
  ASSERT_EQ(rockets().size(), 1u) << "waiting for its turn in the ripple";

  // The rocket sits at (0, 3), three cells from the drop; 0.28 s and 0.32 s bracket its delay.
  RunUntil(dropped + 0.28);
  EXPECT_EQ(flying(), 0);
  RunUntil(dropped + 0.32);
  EXPECT_EQ(flying(), 4) << "three cells from the placed square: 0.3 s";
  EXPECT_TRUE(rockets().empty());
  EXPECT_EQ(CountOf("RocketsFlight"), 1);

  // A launch at 0.3 s plus a second in the air ends near 1.3 s, so 1.35 s is just past the last
  // landing.
  RunUntil(dropped + 1.35);
  EXPECT_EQ(flying(), 0);
  EXPECT_FALSE(Data::isHaveRocketFly) << "cleared by the last landing";
  EXPECT_FALSE(cells().IsActiveCell(2, 3));
  EXPECT_FALSE(cells().IsActiveCell(5, 3));
  EXPECT_FALSE(cells().IsActiveCell(7, 3));
  EXPECT_TRUE(cells().IsActiveCell(5, 6)) << "off the rocket's row and column";
  EXPECT_EQ(manager().score, 83) << "cells cleared by rockets score nothing";
}

TEST_F(Rockets, ARocketInTheWayLaunchesAtOnceAndClearsItsOwnRowAndColumn) {
  BootGame(8, {"........", "........", "#..R...#", "........", "........", "........", "........", ".##R####"}, {},
           {{kSingle, 1, 4}});
  ASSERT_EQ(rockets().size(), 2u);
  DropPiece(InSlot(1), 0, 0);
  const double dropped = Now();
  RunUntil(dropped + 0.32);
  ASSERT_EQ(flying(), 4);
  // The upward rocket reaches row 5 (2.2 units up) well within its second.
  while (flying() < 8 && Now() - dropped < 1.3) app().Step();
  EXPECT_EQ(flying(), 8) << "the second rocket launched when the first passed it";
  EXPECT_LT(Now() - dropped, 0.7);
  EXPECT_EQ(CountOf("RocketsFlight"), 2);
  RunUntil(Now() + 1.1);
  // The first rocket clears row 0 and column 3, so the two ends of row 5 can go only through the
  // second rocket's own flight.
  EXPECT_FALSE(cells().IsActiveCell(5, 0));
  EXPECT_FALSE(cells().IsActiveCell(5, 7));
  EXPECT_EQ(flying(), 0);
  EXPECT_FALSE(Data::isHaveRocketFly);
}

TEST_F(Rockets, TheMoveCheckWaitsForTheLastLandingAndThenRunsOnce) {
  int offers = 0;
  // After the clear, row 0 and columns 0 and 3 are empty: the 3 x 3 square fits nowhere.
  BootGame(8, {"########", "########", "########", "########", "########", "########", "########", ".##R####"}, {},
           {{kSingle, 0, 4}, {kSquare3, 2, 1}});
  FlowSeams::Current().saveMe.Show.Fill([&] { ++offers; });
  DropPiece(InSlot(0), 0, 0);
  const double dropped = Now();
  EXPECT_EQ(offers, 0) << "the placement leaves the check to the flight";
  // The last landing is due near 1.3 s; the checks at 1.2 s and 1.4 s stand on either side of it.
  RunUntil(dropped + 1.2);
  EXPECT_EQ(offers, 0) << "rockets still in the air";
  RunUntil(dropped + 1.4);
  EXPECT_FALSE(Data::isHaveRocketFly);
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(Data::isGameOver) << "the offer is open";
  // Two more seconds give a repeated check the time to show up as a second offer.
  app().Run(2);
  EXPECT_EQ(offers, 1);
}

struct StruckCase {
  const char* name;
  int variant;
  const char* tokenRow;  // row 5, in the rocket's column
  const char* sound;
};

class Struck : public Rockets, public ::testing::WithParamInterface<StruckCase> {};

TEST_P(Struck, ATokenHitByAFlyingRocketVanishesAtOnceAndGivesNothing) {
  const StruckCase& c = GetParam();
  BootGame(c.variant, {"........", "........", c.tokenRow, "........", "........", "........", "........", ".##R####"},
           {{{5, 3}, 9}}, {{kSingle, 1, 4}}, 0, 100);
  ASSERT_EQ(bombs().size() + timeTokens().size(), 1u);
  // Stops the countdown so that the 1.5 s of flight cannot take seconds off; a changed value could
  // then come only from the token.
  FlowSeams::Current().timeCount.PauseTime(true);
  DropPiece(InSlot(1), 0, 0);
  app().Run(1.5f);
  EXPECT_FALSE(cells().IsActiveCell(5, 3));
  EXPECT_TRUE(bombs().empty());
  EXPECT_TRUE(timeTokens().empty());
  EXPECT_EQ(CountOf(c.sound), 1);
  EXPECT_FALSE(Played("boomBreak"));
  if (c.variant == 9) {
    EXPECT_EQ(countdown().countTimeLeft, 100) << "no seconds for a token hit by a rocket";
  }
}

INSTANTIATE_TEST_SUITE_P(Tokens, Struck,
                         ::testing::Values(StruckCase{"Bomb", 11, "...B....", "boomEat"},
                                           StruckCase{"TimeToken", 9, "...T....", "appear"}),
                         [](const auto& info) { return std::string(info.param.name); });

class RocketsByVariant : public Rockets, public ::testing::WithParamInterface<int> {};

TEST_P(RocketsByVariant, RocketsTurnUpInEveryVariantAndTimeTokensOnlyInTheTimedOne) {
  const int variant = GetParam();
  const int n = variant == 10 ? 10 : 8;
  std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '#'));
  // Leaves one gap in every row and column, so no line starts out complete while the board is
  // otherwise full.
  for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)][static_cast<size_t>(i)] = '.';
  BootGame(variant, rows, {}, {{kSingle, 1, 4}}, 0, 100);
  for (int move = 0; move < 200; ++move) {
    manager().CreateRocket();
    manager().CreateAddTime();
  }
  EXPECT_FALSE(rockets().empty());
  for (const Rocket* rocket : rockets()) EXPECT_EQ(Status(rocket->IRocket, rocket->JRocket), 4);
  EXPECT_EQ(!timeTokens().empty(), variant == 9);
  for (const TimeAdd* token : timeTokens()) {
    EXPECT_EQ(Status(token->IAddTime, token->JAddTime), 5);
    EXPECT_GE(token->Count, 5);
    EXPECT_LE(token->Count, 10);
  }
}

TEST_P(RocketsByVariant, ASavedGameKeepsItsRockets) {
  const int variant = GetParam();
  BootGame(variant, {"........", "........", "........", "........", "........", "..R.....", "........", "#......."}, {},
           {{kSingle, 1, 4}}, 0, 100);
  ASSERT_EQ(rockets().size(), 1u);
  EXPECT_EQ(Status(2, 2), 4);
  app().SetApplicationPaused(true);
  ReloadStoreFromDisk();
  const std::optional<GameData> saved = GameData::Parse(Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->cells.size(), 2u);
  // Cells are saved row by row from the bottom, so (0, 0) comes first and the rocket at (2, 2)
  // second.
  EXPECT_EQ(saved->cells[1].status, 4);
}

INSTANTIATE_TEST_SUITE_P(Variants, RocketsByVariant, ::testing::Values(8, 9, 10, 11));

TEST_F(Rockets, ARocketOnALineTheDraggedPieceWouldCompleteSpinsUntilThePieceMovesOn) {
  BootGame(8, {"........", "........", "........", "........", "........", "........", "........", ".##R####"}, {},
           {{kSingle, 1, 4}});
  Rocket& rocket = *rockets()[0];
  Block* piece = InSlot(1);
  Lift(piece);
  // Over (0, 0) the piece would complete row 0, where the rocket is; over (4, 4) it completes
  // nothing.
  HoldOver(piece, 0, 0);
  EXPECT_TRUE(rocket.isShake);
  EXPECT_GT(rocket.transform()->localEulerAngles().z, 10.0f);
  HoldOver(piece, 4, 4);
  EXPECT_FALSE(rocket.isShake);
  // The angle must return to exactly zero, not stay where the spin stopped.
  EXPECT_EQ(rocket.transform()->localEulerAngles().z, 0.0f);
}

TEST_F(Rockets, ALaunchThatFindsItsRocketGoneEndsTheFlightSoTheNextGameChecksItsMoves) {
  BootGame(8, {"........", "........", "........", "........", "........", "........", "........", ".######R"}, {},
           {{kSingle, 1, 4}});
  DropPiece(InSlot(1), 0, 0);
  ASSERT_TRUE(Data::isHaveRocketFly);
  manager().GameOverFunction();  // the game ends during the 0.7 s launch delay
  EXPECT_TRUE(rockets().empty());
  // Runs past 0.7 s, so the pending launch comes due with no rocket to fire. It must still clear
  // the flag, or the next game's move check would be held back.
  app().Run(0.8f);
  EXPECT_EQ(flying(), 0);
  EXPECT_FALSE(Data::isHaveRocketFly);
}

TEST_F(Rockets, ANewGameNeverWaitsForTheLastGamesRockets) {
  Boot(8);
  // Set by hand to stand for a flight cut short; both ways of restarting have to drop it.
  Data::isHaveRocketFly = true;
  manager().RePlayButton();
  EXPECT_FALSE(Data::isHaveRocketFly);
  Data::isHaveRocketFly = true;
  manager().ResetButton();
  EXPECT_FALSE(Data::isHaveRocketFly);
}

}  // namespace
