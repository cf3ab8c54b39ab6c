#pragma once
// What the server accepts from the outside, checked before anything reaches the store.
// Each check returns the clean value or nothing; the caller answers 400 for nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace leaderboard {

inline constexpr size_t kMaxBodyBytes = 4096;
inline constexpr std::int64_t kMaxVariantScore = 2147483647;      // 2^31 - 1
inline constexpr std::int64_t kMaxGlobalScore = 9007199254740992;  // 2^53
inline constexpr int kMinNameLength = 3;
inline constexpr int kMaxNameLength = 16;
inline constexpr int kMaxLeaders = 100;
inline constexpr int kMaxAround = 10;

// A display name: valid UTF-8, trimmed of spaces, 3 to 16 characters, none of them a control
// character (C0, DEL, C1) or a line or paragraph separator.
std::optional<std::string> CleanName(std::string_view raw);
// A game variant, 8 to 11, written as its decimal number.
std::optional<int> ParseVariant(std::string_view text);
// A global board's id: 1 to 64 of A-Z a-z 0-9 . _ -
bool IsBoardId(std::string_view text);
// A JSON integer from 0 to max; floats, strings, booleans and negative numbers are not scores.
std::optional<std::int64_t> ScoreIn(const nlohmann::json& value, std::int64_t max);
// An optional count field: absent gives the fallback; present must be an integer 0..max.
std::optional<int> CountIn(const nlohmann::json& body, const char* key, int fallback, int max);
// The token of an "Authorization: Bearer TOKEN" header, when it is well formed.
std::optional<std::string> BearerToken(std::string_view header);

}  // namespace leaderboard
