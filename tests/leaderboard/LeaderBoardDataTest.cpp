// The reply record: what the client accepts as a board, and what it treats as no answer.
#include <gtest/gtest.h>

#include "game/services/LeaderBoardData.h"

namespace {

// Pins down which reply texts LeaderBoardData::Parse turns into a record and which it refuses
// outright. Unknown keys are skipped and absent fields become 0, an empty string or an empty list,
// so even a bare {} counts as a reply. Broken JSON, another top-level type or a field of the wrong
// type yields no record at all.
TEST(LeaderBoardDataTest, AReplyReadsItsFieldsAndMissingOnesAsZeroOrEmpty) {
  auto data = LeaderBoardData::Parse(
      R"({"score":2210,"current_position":4,"extra":"ignored",)"
      R"("pre_player":[{"player_name":"Ada","score":9020,"avt":3,"rank":1,"current_position":1},{"score":5}]})");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->score, 2210);
  EXPECT_EQ(data->current_position, 4);
  EXPECT_EQ(data->avt, 0);
  ASSERT_EQ(data->pre_player.size(), 2u);
  EXPECT_EQ(data->pre_player[0].player_name, "Ada");
  EXPECT_EQ(data->pre_player[0].avt, 3);
  EXPECT_EQ(data->pre_player[1].player_name, "");
  EXPECT_EQ(data->pre_player[1].score, 5);
  EXPECT_TRUE(data->around_player.empty());
  EXPECT_TRUE(LeaderBoardData::Parse("{}"));
}

// One bad field inside a nested row is enough to refuse the whole text. 2147483648 is one above
// the largest signed 32-bit value and -2147483649 one below the smallest, so both must be refused,
// not wrapped.
TEST(LeaderBoardDataTest, AnythingButAnObjectOfTheExpectedShapeIsNoReply) {
  const char* const garbage[] = {
      "<html><body>502 Bad Gateway</body></html>",
      R"({"score":12,"pre_player":[{"player_name":"A)",
      "",
      "[1,2,3]",
      "\"score\"",
      R"({"score":"12"})",
      R"({"score":12.5})",
      R"({"score":2147483648})",
      R"({"current_position":-2147483649})",
      R"({"pre_player":{"player_name":"Ada"}})",
      R"({"pre_player":["Ada"]})",
      R"({"pre_player":[{"player_name":7}]})",
      R"({"around_player":[{"score":true}]})",
  };
  for (const char* text : garbage) EXPECT_FALSE(LeaderBoardData::Parse(text)) << text;
}

}  // namespace
