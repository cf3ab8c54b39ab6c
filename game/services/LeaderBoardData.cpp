/*
 * Turns the server's reply text into a LeaderBoardData, or into nothing when the text is not a
 * JSON object or a member it reads has the wrong type or range. Absent members keep their initial
 * values, so a partial reply is accepted. The result is all or nothing: one bad member rejects the
 * whole reply.
 */
#include "game/services/LeaderBoardData.h"

#include <limits>

#include "platform/engine/Json.h"

namespace {

using engine::Json;

// A member that is absent reads as 0; one that is present must be an integer in 32 bits.
bool ReadInt(const Json& object, const char* key, std::int32_t& out) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_number_integer()) return false;
  // Checked as unsigned first: 18446744073709551615 read as signed would become -1 and pass the
  // range test below. Here it is rejected, as is 3000000000, which is above 2147483647.
  if (found->is_number_unsigned()) {
    auto value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(value);
    return true;
  }
  auto value = found->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// One bad entry fails the whole list. Earlier entries may already be in out by then, so the caller
// must discard it on false, as Parse does.
bool ReadPlayers(const Json& object, const char* key, std::vector<LeaderBoardData::Player>& out) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_array()) return false;
  for (const Json& entry : *found) {
    if (!entry.is_object()) return false;
    LeaderBoardData::Player player;
    auto name = entry.find("player_name");
    if (name != entry.end()) {
      if (!name->is_string()) return false;
      player.player_name = name->get<std::string>();
    }
    if (!ReadInt(entry, "score", player.score) || !ReadInt(entry, "avt", player.avt) ||
        !ReadInt(entry, "rank", player.rank) || !ReadInt(entry, "current_position", player.current_position))
      return false;
    out.push_back(std::move(player));
  }
  return true;
}

}  // namespace

std::optional<LeaderBoardData> LeaderBoardData::Parse(const std::string& text) {
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead, which the next line tests.
  Json reply = Json::parse(text, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) return std::nullopt;
  LeaderBoardData data;
  if (!ReadInt(reply, "score", data.score) || !ReadInt(reply, "current_position", data.current_position) ||
      !ReadInt(reply, "avt", data.avt) || !ReadPlayers(reply, "pre_player", data.pre_player) ||
      !ReadPlayers(reply, "around_player", data.around_player))
    return std::nullopt;
  return data;
}
