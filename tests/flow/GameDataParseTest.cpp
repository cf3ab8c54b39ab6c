// Reading a saved-game text: a record, or nothing when the text is not a record at all.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/flow/GameData.h"
#include "game/flow/SavedGameRules.h"

namespace {

struct ParseCase {
  const char* text;
  std::optional<int> score;  // nothing: not a record
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, OnlyAJsonObjectIsARecord) {
  const std::optional<GameData> record = GameData::Parse(GetParam().text);
  ASSERT_EQ(record.has_value(), GetParam().score.has_value());
  if (record) {
    EXPECT_EQ(record->score, *GetParam().score);
  }
}

INSTANTIATE_TEST_SUITE_P(GameData, Parse,
                         ::testing::Values(ParseCase{"{}", 0}, ParseCase{" {\"score\" : 12, \"x\": [1]}\n", 12},
                                           ParseCase{"", std::nullopt}, ParseCase{"{", std::nullopt},
                                           ParseCase{"[{\"score\": 1}]", std::nullopt}, ParseCase{"7", std::nullopt},
                                           ParseCase{"null", std::nullopt}));

TEST(GameDataText, AWrittenRecordParsesBackToTheSameRecord) {
  GameData game;
  game.score = 99;
  game.countStep = 4;
  game.countTimeLeft = 61.5f;
  game.cells = {{0, 7, 3, 3, 8, 0}, {2, 1, 5, 5, 0, 9}};
  game.blocks = {{13, 2, 1}};
  const std::optional<GameData> back = GameData::Parse(game.ToJsonText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJsonText(), game.ToJsonText());
}

}  // namespace

namespace {

// The countdown of a stored game: a number of seconds the game could have left, or the
// start of a new countdown.
TEST(RestorableRecord, AClockNoGameCouldHaveRunGivesAFreshCountdown) {
  struct Case {
    const char* text;
    float restored;
    int skipped;
  };
  const Case cases[] = {
      {R"({"countTimeLeft": 37.25})", 37.25f, 0},
      {R"({"countTimeLeft": 0})", 0, 0},
      {R"({"countTimeLeft": -3})", 120, 1},
      {R"({"countTimeLeft": 1e9})", 120, 1},
      {R"({"countTimeLeft": 1e39})", 0, 0},  // no float holds it: it reads as 0
  };
  RecordLimits limits;
  limits.fallbackSeconds = 120;
  for (const Case& c : cases) {
    const std::optional<GameData> stored = GameData::Parse(c.text);
    ASSERT_TRUE(stored) << c.text;
    const RestorableGame game = RestorableRecord(*stored, limits);
    EXPECT_EQ(game.record.countTimeLeft, c.restored) << c.text;
    EXPECT_EQ(game.skipped, c.skipped) << c.text;
  }
}

}  // namespace
