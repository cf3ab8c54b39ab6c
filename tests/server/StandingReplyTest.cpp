// The board reply as the game reads it: every field, names that need escaping, empty lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/src/StandingReply.h"

namespace leaderboard {
namespace {

using nlohmann::json;

// The reply is parsed before it is compared, so field order and the style of escaping don't
// matter, only the decoded values. Each player's rank has to appear twice, as rank and as
// current_position.
TEST(StandingReplyTest, IsTheRecordTheGameReadsWithNamesEscaped) {
  Standing standing;
  standing.score = 2147483647;
  standing.rank = 4;
  // 9007199254740992 is 2^53, beyond 32 bits, so a narrowed score would show.
  standing.leaders = {{"a", "Ada \"the\" \\first\\", 9007199254740992, 1}, {"b", "Zoë 東京", 4400, 2}};
  standing.around = {{"c", "tab\there\x7f", 3100, 3}};
  const json expected = {
      {"score", 2147483647},
      {"current_position", 4},
      {"avt", 0},
      {"pre_player",
       {{{"player_name", "Ada \"the\" \\first\\"}, {"score", 9007199254740992}, {"avt", 0}, {"rank", 1},
         {"current_position", 1}},
        {{"player_name", "Zoë 東京"}, {"score", 4400}, {"avt", 0}, {"rank", 2}, {"current_position", 2}}}},
      {"around_player",
       {{{"player_name", "tab\there\x7f"}, {"score", 3100}, {"avt", 0}, {"rank", 3}, {"current_position", 3}}}}};
  EXPECT_EQ(json::parse(StandingReply(standing)), expected);

  // A default Standing has no players, yet both lists must be present as empty arrays rather than
  // null.
  const json nobody = json::parse(StandingReply(Standing{}));
  EXPECT_EQ(nobody["pre_player"], json::array());
  EXPECT_EQ(nobody["around_player"], json::array());
  EXPECT_EQ(nobody["score"], 0);
  EXPECT_EQ(nobody["current_position"], 0);
}

}  // namespace
}  // namespace leaderboard
