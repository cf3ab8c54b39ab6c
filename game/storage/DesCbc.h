#pragma once
// DES in CBC mode over whole 8-byte blocks, and the standard Base64 codec: what the enciphered
// preference file is made of. Written out here rather than taken from a crypto library so that
// every build of the game (the browser's too) reads and writes the same files with no
// third-party code. DES is long broken; the file format asks for it and nothing else relies on it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utilities {

using DesKey = std::array<std::uint8_t, 8>;

// data.size() must be a multiple of 8; iv is the first block's chaining value.
void DesCbcEncrypt(const DesKey& key, const DesKey& iv, std::vector<std::uint8_t>& data);
void DesCbcDecrypt(const DesKey& key, const DesKey& iv, std::vector<std::uint8_t>& data);

std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
// Blanks and line breaks are skipped; anything else outside the alphabet, a missing or
// misplaced '=' or non-zero bits left over make the text invalid.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace Utilities
