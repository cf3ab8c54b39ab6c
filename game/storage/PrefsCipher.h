#pragma once
// The enciphered form of the preference file: DES in CBC mode with PKCS#7 padding, stored as
// standard Base64 text on one line. The 8-byte key is never stored; it is rebuilt from a text
// of the program and the device identifier, and the same bytes serve as the IV, so a file can
// be read only on the device that wrote it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Utilities {

using PrefsCipherKey = std::array<std::uint8_t, 8>;

// The first 4 characters of cipherText followed by the first 4 of deviceIdentifier (both
// UTF-8), as ASCII bytes: a character outside ASCII becomes '?' and a missing one 0.
PrefsCipherKey BuildCipherKey(std::string_view cipherText, std::string_view deviceIdentifier);

// Empty text gives empty text.
std::string Encrypt(std::string_view plainText, const PrefsCipherKey& key);
// Empty text gives empty text; nothing when the text is not Base64 or does not decipher to
// a correctly padded plain text under the key.
std::optional<std::string> Decrypt(std::string_view cipherText, const PrefsCipherKey& key);

}  // namespace Utilities
