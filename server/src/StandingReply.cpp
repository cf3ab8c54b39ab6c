/*
 * Writes a Standing as one JSON object by appending to a single string, with no JSON library
 * involved. The top-level score and rank come first, then the leaders and the neighbours, both
 * through AppendEntries.
 */
#include "server/src/StandingReply.h"

#include <charconv>

namespace leaderboard {

namespace {

void AppendNumber(std::string& out, std::int64_t value) {
  char digits[24];
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the buffer suffices
  // and the error code can be ignored.
  out.append(digits, std::to_chars(digits, digits + sizeof(digits), value).ptr);
}

// Quotes, backslashes and control characters are escaped; every other byte is kept, since
// names are checked to be valid UTF-8 before they are stored.
void AppendString(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters below 0x20.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendEntries(std::string& out, const std::vector<RankedEntry>& entries) {
  out += '[';
  for (size_t i = 0; i < entries.size(); ++i) {
    const RankedEntry& entry = entries[i];
    out += i ? ",{\"player_name\":" : "{\"player_name\":";
    AppendString(out, entry.name);
    out += ",\"score\":";
    AppendNumber(out, entry.score);
    out += ",\"avt\":0,\"rank\":";
    AppendNumber(out, entry.rank);
    out += ",\"current_position\":";
    AppendNumber(out, entry.rank);
    out += '}';
  }
  out += ']';
}

}  // namespace

std::string StandingReply(const Standing& standing) {
  std::string out;
  // A size estimate to save reallocations; longer names simply make the string grow.
  out.reserve(128 + 96 * (standing.leaders.size() + standing.around.size()));
  out += "{\"score\":";
  AppendNumber(out, standing.score);
  out += ",\"current_position\":";
  AppendNumber(out, standing.rank);
  out += ",\"avt\":0,\"pre_player\":";
  AppendEntries(out, standing.leaders);
  out += ",\"around_player\":";
  AppendEntries(out, standing.around);
  out += '}';
  return out;
}

}  // namespace leaderboard
