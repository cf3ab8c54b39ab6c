// The countdown of the timed variant and its time tokens: 120 seconds with the first tick two
// seconds after the start, the tick sounds by the seconds left, time up with its caption, pauses
// that resume two seconds later, bonus seconds capped at 120, tokens that expire with the ticks,
// and a saved game that keeps the seconds with their fraction.

#include "game/presentation/MyResources.h"
#include "tests/flow/TokenScene.h"

namespace {

// Plays the timed variant, 9, in a headless scene and reads the seconds, the tick sounds and the
// tokens at chosen moments. A test boots either a fresh game or one with a given board, tokens and
// seconds, steps frames to just before and just after an event, and compares the readings. Many of
// these moments are counted from kLoadedAt, so a change to the length of the opening shifts them.
// Where ticks would blur a result, the countdown is paused first.
constexpr int kSingle = 0;
constexpr float kLoadedAt = 2.2f;  // the game is put on the 8 x 8 board this long after the start

class Countdown : public TokenScene {
 protected:
  // Steps whole frames up to an absolute scene time, not for a duration, so rounding does not add
  // up over several calls. The 1e-6 keeps a clock a hair short of the target from costing one more
  // frame. A time already past runs nothing.
  void RunUntil(double seconds) {
    while (Now() < seconds - 1e-6) app().Step();
  }
  // Countdown sounds since the scene started, as "seconds after the load: name".
  std::vector<std::string> TickSounds() {
    // Rounding to whole seconds hides which frame played the sound: one heard at 4.21 s, less 2.2,
    // gives 2.01 and is listed as 2. The list keeps the order of playedSounds.
    std::vector<std::string> ticks;
    for (const auto& sound : app().platform().playedSounds())
      if (sound.name == "ReliveCountdown" || sound.name == "Countdown")
        ticks.push_back(std::to_string(static_cast<int>(std::lround(sound.time - kLoadedAt))) + ": " + sound.name);
    return ticks;
  }
};

TEST_F(Countdown, ANewTimedGameShows120AndTicksFirstTwoSecondsAfterItsStart) {
  Boot(9, SeasonedPlayer);
  EXPECT_TRUE(countdown().frame->activeSelf());
  EXPECT_EQ(countdown().txtTime->text, "120");
  EXPECT_FLOAT_EQ(countdown().sprRender->size.x, 2.52f);
  EXPECT_FLOAT_EQ(countdown().sprRender->size.y, 0.32f);

  // The readings at 1.95 and 2.05 s close in on the tick at 2 s, so one a tenth of a second off
  // fails.
  RunUntil(kLoadedAt + 1.95);
  EXPECT_EQ(countdown().txtTime->text, "120");
  RunUntil(kLoadedAt + 2.05);
  EXPECT_EQ(countdown().txtTime->text, "119");
  EXPECT_FLOAT_EQ(countdown().sprRender->size.x, 2.52f * 119 / 120);
  RunUntil(kLoadedAt + 3.05);
  EXPECT_EQ(countdown().txtTime->text, "118") << "then one tick a second";
}

TEST_F(Countdown, NoOtherVariantShowsOrRunsTheCountdown) {
  for (int variant : {8, 10, 11}) {
    Boot(variant, SeasonedPlayer);
    app().Run(3);
    EXPECT_FALSE(countdown().frame->activeSelf()) << variant;
    EXPECT_EQ(CountOf("ReliveCountdown"), 0) << variant;
  }
}

TEST_F(Countdown, TicksSoundBySecondsLeftAndTheTickAfterZeroEndsTheGame) {
  // Starting from 13 makes the first tick leave 12, so the tick at second t after the load leaves
  // 14 - t. The five sounds below then fall at 12, 11, 10, 6 and 2 seconds left.
  BootGame(9, std::vector<std::string>(8, "........"), {}, {{kSingle, 1, 4}}, 0, 13);
  RunUntil(kLoadedAt + 14.05);
  // Ticks at 2 s after the load and every second after: 12, 11, 10, ... 0 seconds left.
  EXPECT_EQ(TickSounds(), (std::vector<std::string>{"2: ReliveCountdown", "3: ReliveCountdown", "4: Countdown",
                                                     "8: Countdown", "12: Countdown"}));
  EXPECT_EQ(countdown().txtTime->text, "0");
  EXPECT_FALSE(Data::isPauseGame);
  EXPECT_FALSE(manager().spriteEnd->gameObject()->activeSelf());

  RunUntil(kLoadedAt + 15.05);
  EXPECT_TRUE(Data::isPauseGame) << "the tick that finds 0 ends the game";
  EXPECT_TRUE(manager().spriteEnd->gameObject()->activeSelf());
  EXPECT_EQ(manager().spriteEnd->sprite, MyResources::instance->endsName[1]) << "the time-up caption";
  EXPECT_FALSE(Data::isGameOver);
  RunUntil(kLoadedAt + 16.1);
  EXPECT_TRUE(Data::isGameOver) << "the game-over sequence follows 1 s later";
  EXPECT_EQ(TickSounds().size(), 5u) << "no tick after time up";
}

TEST_F(Countdown, APausedCountdownHoldsItsSecondsAndResumesTwoSecondsLater) {
  Boot(9, SeasonedPlayer);
  RunUntil(kLoadedAt + 2.5);
  ASSERT_EQ(countdown().countTimeLeft, 119);
  // Half a second before the next tick. Five running seconds would bring the count to 114; after
  // the resume the wait starts over at two seconds and does not use up the remaining half.
  FlowSeams::Current().timeCount.PauseTime(true);
  app().Run(5);
  EXPECT_EQ(countdown().countTimeLeft, 119);
  FlowSeams::Current().timeCount.PauseTime(false);
  const double resumed = Now();
  RunUntil(resumed + 1.95);
  EXPECT_EQ(countdown().countTimeLeft, 119);
  RunUntil(resumed + 2.05);
  EXPECT_EQ(countdown().countTimeLeft, 118);
}

struct BonusCase {
  const char* name;
  float secondsLeft;
  int tokenSeconds;
  float expected;
};

class Bonus : public Countdown, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(Bonus, AClearedTokenFliesToTheCountdownAndAddsItsSecondsUpTo120) {
  const BonusCase& c = GetParam();
  // The rows run from the top down, so the last string is row 0 and its T is cell (0, 3). The
  // single piece dropped at (0, 0) fills that row's one gap and clears it.
  BootGame(9, {"........", "........", "........", "........", "........", "........", "........", ".##T####"},
           {{{0, 3}, c.tokenSeconds}}, {{kSingle, 1, 4}}, 0, c.secondsLeft);
  // Held still, so that only the bonus changes the seconds.
  FlowSeams::Current().timeCount.PauseTime(true);
  TimeAdd* token = timeTokens().at(0);
  DropPiece(InSlot(1), 0, 0);
  EXPECT_TRUE(token->IsEat);
  EXPECT_EQ(Status(0, 3), 0);

  // 0.3 s of ripple (three cells away), a 0.5 s hop, 0.2 s of rest, then 0.1 s for each of the
  // 5.17 units to the countdown.
  const double dropped = Now();
  while (!timeTokens().empty() && Now() - dropped < 3) app().Step();
  // 0.3 + 0.5 + 0.2 + 0.517 makes 1.517 s. The loop gives up after 3 s, so a token that does not
  // arrive fails here and cannot hang the test.
  EXPECT_NEAR(Now() - dropped, 1.52, 0.04);
  EXPECT_EQ(CountOf("appear"), 1);
  EXPECT_FLOAT_EQ(countdown().countTimeLeft, c.secondsLeft) << "the seconds count once the pop-up has risen";
  EXPECT_EQ(Live("AddTimePopUp"), 1) << "the pop-up rises before the seconds count";
  app().Run(0.6f);
  EXPECT_EQ(Live("AddTimePopUp"), 0);
  EXPECT_FLOAT_EQ(countdown().countTimeLeft, c.expected);
}

// 100 + 7 stays below the cap; 118 + 7 and 120 + 5 would both be 125 and are cut to 120.
INSTANTIATE_TEST_SUITE_P(Tokens, Bonus,
                         ::testing::Values(BonusCase{"SevenSeconds", 100, 7, 107}, BonusCase{"CappedAt120", 118, 7, 120},
                                           BonusCase{"FiveOfAFullCountdown", 120, 5, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Countdown, BonusSecondsArrivingAfterTheGameIsOverAreDroppedWithTheirPopUp) {
  BootGame(9, std::vector<std::string>(8, "........"), {}, {{kSingle, 1, 4}}, 0, 50);
  FlowSeams::Current().timeCount.PauseTime(true);
  BoardSeams::Current().timeCount.AddTime(7);
  // The game ends between the call to AddTime and the moment its seconds count, so whether the
  // game is over has to be checked when the pop-up is done; otherwise the countdown would go to
  // 57.
  Data::isGameOver = true;
  app().Run(0.6f);
  EXPECT_EQ(countdown().countTimeLeft, 50);
  EXPECT_EQ(Live("AddTimePopUp"), 0);
}

TEST_F(Countdown, TokensCountDownWithTheTicksAndExpireIntoOrdinaryJewels) {
  BootGame(9, {"........", "........", "........", "........", "...T....", "..T.....", ".T......", "........"},
           {{{1, 1}, 2}, {{2, 2}, 2}, {{3, 3}, 5}}, {{kSingle, 1, 4}}, 0, 100);
  ASSERT_EQ(timeTokens().size(), 3u);
  // Held by pointer because the two tokens before it leave the list on the second tick, which
  // moves it from index 2 to 0.
  TimeAdd* last = timeTokens()[2];
  RunUntil(kLoadedAt + 2.05);
  EXPECT_EQ(last->Count, 4);
  RunUntil(kLoadedAt + 3.05);
  ASSERT_EQ(timeTokens().size(), 1u) << "both tokens of 2 expire on the second tick";
  EXPECT_EQ(last->Count, 3) << "the token after them still counts down on that tick";
  EXPECT_EQ(Status(1, 1), 1);
  EXPECT_EQ(Status(2, 2), 1);
  EXPECT_EQ(cells().cells[1][1]->sprFront->color, engine::Color::white());
  EXPECT_EQ(CountOf("appear"), 2);
  RunUntil(kLoadedAt + 5.05);
  ASSERT_EQ(timeTokens().size(), 1u);
  EXPECT_EQ(last->txtCount->text, "1");
  RunUntil(kLoadedAt + 6.05);
  EXPECT_TRUE(timeTokens().empty()) << "a token of 5 expires on its fifth tick";
  EXPECT_EQ(Status(3, 3), 1);
}

TEST_F(Countdown, ASavedTimedGameKeepsItsSecondsWithTheirFractionAndItsTokens) {
  BootGame(9, {"........", "........", "........", "........", "........", "..T.....", "........", "........"},
           {{{2, 2}, 6}}, {{kSingle, 1, 4}}, 0, 57.25f);
  EXPECT_EQ(countdown().txtTime->text, "57.25");
  ASSERT_EQ(timeTokens().size(), 1u);
  EXPECT_EQ(timeTokens()[0]->Count, 6);
  EXPECT_EQ(Status(2, 2), 5);
  RunUntil(kLoadedAt + 1.95);
  EXPECT_EQ(countdown().countTimeLeft, 57.25f) << "ticking starts 2 s after the board is shown";
  RunUntil(kLoadedAt + 2.05);
  EXPECT_EQ(countdown().txtTime->text, "56.25");

  // The pause makes the game save itself. Reading the store back from disk shows that the record
  // reached the file and not just memory.
  app().SetApplicationPaused(true);
  ReloadStoreFromDisk();
  const std::optional<GameData> saved = GameData::Parse(Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA));
  ASSERT_TRUE(saved);
  // 57.25 and 56.25 are exact in a float, so plain equality holds. The token went from 6 to 5 on
  // the same tick.
  EXPECT_EQ(saved->countTimeLeft, 56.25f);
  ASSERT_EQ(saved->cells.size(), 1u);
  EXPECT_EQ(saved->cells[0].status, 5);
  EXPECT_EQ(saved->cells[0].addTime, 5);
  EXPECT_EQ(saved->cells[0].count, 0);
}

TEST_F(Countdown, ATimeTokenOnALineTheDraggedPieceWouldCompleteWobblesUntilThePieceMovesOn) {
  BootGame(9, {"........", "........", "........", "........", "........", "........", "........", ".##T####"},
           {{{0, 3}, 9}}, {{kSingle, 1, 4}}, 0, 100);
  TimeAdd& token = *timeTokens()[0];
  Block* piece = InSlot(1);
  Lift(piece);
  // The single over (0, 0) would complete row 0, while over (4, 4) it completes nothing. The piece
  // is not dropped, so the token is not cleared and the reference to it stays valid.
  HoldOver(piece, 0, 0);
  EXPECT_TRUE(token.isShake);
  EXPECT_GT(token.transform()->localEulerAngles().z, 5.0f) << "it leans towards 30 degrees";
  HoldOver(piece, 4, 4);
  EXPECT_FALSE(token.isShake);
  EXPECT_EQ(token.transform()->localEulerAngles().z, 0.0f);
}

TEST(SecondsText, WholeSecondsShowWithoutAFractionAndOthersAsShortAsTheyReadBack) {
  EXPECT_EQ(TimeCount::SecondsText(120), "120");
  EXPECT_EQ(TimeCount::SecondsText(0), "0");
  EXPECT_EQ(TimeCount::SecondsText(57.25f), "57.25");
  EXPECT_EQ(TimeCount::SecondsText(0.1f), "0.1");
  EXPECT_EQ(TimeCount::SecondsText(-1), "-1");
}

}  // namespace
