/*
 * Enciphering pads the text to whole blocks, runs DES over the buffer in place and encodes the
 * result. Deciphering undoes those steps in reverse and gives up at the first one whose input
 * cannot be valid. Both directions need the same key from BuildCipherKey, and no state is kept
 * between calls.
 */
#include "game/storage/PrefsCipher.h"

#include <vector>

#include "game/storage/DesCbc.h"

namespace Utilities {

namespace {

constexpr std::size_t kBlockSize = 8;

// Counts characters, not bytes: a character outside ASCII, several bytes in UTF-8, gives one '?'.
void AppendKeyPart(std::string_view text, PrefsCipherKey& key, std::size_t offset) {
  // Reads by byte but fills by character: "aé9" gives 'a', '?', '9' and leaves the fourth byte at
  // the zero BuildCipherKey set.
  std::size_t at = 0;
  for (std::size_t i = 0; i < 4 && at < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
      key[offset + i] = lead;
      continue;
    }
    key[offset + i] = static_cast<std::uint8_t>('?');
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
}

}  // namespace

PrefsCipherKey BuildCipherKey(std::string_view cipherText, std::string_view deviceIdentifier) {
  PrefsCipherKey key{};
  AppendKeyPart(cipherText, key, 0);
  AppendKeyPart(deviceIdentifier, key, 4);
  return key;
}

std::string Encrypt(std::string_view plainText, const PrefsCipherKey& key) {
  if (plainText.empty()) return {};
  // Always 1 to 8: 13 bytes get 3 more and 8 bytes get 8 more, so Decrypt can always read the
  // count from the last byte.
  const std::size_t padding = kBlockSize - plainText.size() % kBlockSize;
  std::vector<std::uint8_t> data(plainText.begin(), plainText.end());
  data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
  // The key doubles as the IV.
  DesCbcEncrypt(key, key, data);
  return Base64Encode(data);
}

std::optional<std::string> Decrypt(std::string_view cipherText, const PrefsCipherKey& key) {
  if (cipherText.empty()) return std::string();
  std::optional<std::vector<std::uint8_t>> data = Base64Decode(cipherText);
  if (!data || data->size() % kBlockSize != 0) return std::nullopt;
  if (data->empty()) return std::string();  // only blanks or line breaks
  DesCbcDecrypt(key, key, *data);
  const std::size_t padding = data->back();
  // The upper bound also keeps the loop's start inside the data, which holds at least one block
  // here.
  if (padding == 0 || padding > kBlockSize) return std::nullopt;
  for (std::size_t i = data->size() - padding; i < data->size(); ++i) {
    if ((*data)[i] != padding) return std::nullopt;
  }
  return std::string(data->begin(), data->end() - static_cast<std::ptrdiff_t>(padding));
}

}  // namespace Utilities
