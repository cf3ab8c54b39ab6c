// Reading a saved-game text: a record, or nothing when the text is not a record at all.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/flow/GameData.h"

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
