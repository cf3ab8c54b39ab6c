#pragma once
// The leaderboard server's reply: the player's best and rank on the current variant's board,
// the players to list above the player's own row and those ranked near the player. The JSON
// keys are the field names; a missing key reads as 0 or an empty list, an unknown one is
// ignored. A reply of any other shape (not an object, a member of the wrong type, a number
// outside 32 bits) is no reply at all: Parse answers nothing, and the panel shows its notice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LeaderBoardData {
 public:
  class Player {
   public:
    Player() = default;
    Player(std::string player_name, std::int32_t score, std::int32_t avt, std::int32_t rank,
           std::int32_t current_position)
        : player_name(std::move(player_name)), score(score), avt(avt), rank(rank), current_position(current_position) {}

    std::string player_name;
    std::int32_t score = 0;
    std::int32_t avt = 0;
    std::int32_t rank = 0;
    std::int32_t current_position = 0;
  };

  std::int32_t score = 0;
  std::int32_t current_position = 0;
  std::int32_t avt = 0;
  std::vector<Player> pre_player;
  std::vector<Player> around_player;

  static std::optional<LeaderBoardData> Parse(const std::string& text);
};
