#pragma once
// Player ids and secret tokens: random bytes from the operating system, written in hex. The
// store only ever sees the SHA-256 of a token, so a leaked database hands out no logins.

#include <string>
#include <string_view>

namespace leaderboard {

std::string RandomHex(size_t bytes);
std::string Sha256Hex(std::string_view text);
// A token as RandomHex(32) makes it: 64 lowercase hex digits.
bool LooksLikeToken(std::string_view text);

}  // namespace leaderboard
