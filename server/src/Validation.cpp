/*
 * Checks outside input before it is used: names, variants, board ids, JSON numbers and the
 * authorization header. Those that return an optional give the cleaned or converted value, or
 * nothing when the input is refused, so callers must test the result. CountIn builds on ScoreIn,
 * and BearerToken on LooksLikeToken.
 */
#include "server/src/Validation.h"

#include <charconv>

#include "server/src/Tokens.h"

namespace leaderboard {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its code point and advances i, or -1 for a
// malformed, overlong or surrogate sequence.
long NextCodePoint(std::string_view text, size_t& i) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
  // byte matches nothing and gives 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return -1;
  // The mask keeps the lead's payload bits. For C3 A9 it is 0x1F, leaving 3; then (3 << 6) | 0x29
  // is 0xE9.
  long code = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next >> 6) != 2) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  static const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the smallest two-byte value 0x80, and is refused as overlong. On
  // failure i stays put.
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  i += length;
  return code;
}

bool IsControl(long code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

}  // namespace

// Trims spaces at both ends and keeps those inside. Length is counted in code points, not bytes,
// so accented letters do not use up the limit faster.
std::optional<std::string> CleanName(std::string_view raw) {
  size_t begin = raw.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  std::string_view name = raw.substr(begin, raw.find_last_not_of(' ') - begin + 1);
  int characters = 0;
  for (size_t i = 0; i < name.size();) {
    long code = NextCodePoint(name, i);
    if (code < 0 || IsControl(code)) return std::nullopt;
    ++characters;
  }
  if (characters < kMinNameLength || characters > kMaxNameLength) return std::nullopt;
  return std::string(name);
}

std::optional<int> ParseVariant(std::string_view text) {
  int variant = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), variant);
  if (error != std::errc() || end != text.data() + text.size() || variant < 8 || variant > 11) return std::nullopt;
  return variant;
}

bool IsBoardId(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                   c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

std::optional<std::int64_t> ScoreIn(const nlohmann::json& value, std::int64_t max) {
  if (!value.is_number_unsigned()) return std::nullopt;  // non-negative integers parse as unsigned
  std::uint64_t score = value.get<std::uint64_t>();
  // max must not be negative, since the cast would turn it into a huge limit.
  if (score > static_cast<std::uint64_t>(max)) return std::nullopt;
  return static_cast<std::int64_t>(score);
}

// A missing key gives the fallback, which is not checked against max. A key that is present with a
// bad value, null included, gives nothing instead of the fallback.
std::optional<int> CountIn(const nlohmann::json& body, const char* key, int fallback, int max) {
  auto found = body.find(key);
  if (found == body.end()) return fallback;
  std::optional<std::int64_t> count = ScoreIn(*found, max);
  if (!count) return std::nullopt;
  return static_cast<int>(*count);
}

std::optional<std::string> BearerToken(std::string_view header) {
  constexpr std::string_view prefix = "Bearer ";
  // The match is exact, case included, with one space. A second space would count as part of the
  // token and fail its length check.
  if (header.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view token = header.substr(prefix.size());
  if (!LooksLikeToken(token)) return std::nullopt;
  return std::string(token);
}

}  // namespace leaderboard
