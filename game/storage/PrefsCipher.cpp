#include "game/storage/PrefsCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <vector>

namespace Utilities {

namespace {

// Counts characters, not bytes: a character outside ASCII, several bytes in UTF-8, gives one '?'.
void AppendKeyPart(std::string_view text, PrefsCipherKey& key, std::size_t offset) {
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

struct DesCbc {
  explicit DesCbc(const PrefsCipherKey& key) : iv(key) {
    // des_set_key reports weak keys but schedules them anyway; a weak key is still the key.
    des_set_key(&context, key.data());
  }

  void EncryptInPlace(std::vector<std::uint8_t>& data) {
    cbc_encrypt(&context, &EncryptBlocks, DES_BLOCK_SIZE, iv.data(), data.size(), data.data(), data.data());
  }
  void DecryptInPlace(std::vector<std::uint8_t>& data) {
    cbc_decrypt(&context, &DecryptBlocks, DES_BLOCK_SIZE, iv.data(), data.size(), data.data(), data.data());
  }

 private:
  static void EncryptBlocks(const void* context, size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(context), length, dst, src);
  }
  static void DecryptBlocks(const void* context, size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(context), length, dst, src);
  }

  des_ctx context{};
  PrefsCipherKey iv;
};

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
  base64_decode_ctx context;
  base64_decode_init(&context);
  std::size_t length = bytes.size();
  if (!base64_decode_update(&context, &length, bytes.data(), text.size(), text.data())) return std::nullopt;
  if (!base64_decode_final(&context)) return std::nullopt;
  bytes.resize(length);
  return bytes;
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
  const std::size_t padding = DES_BLOCK_SIZE - plainText.size() % DES_BLOCK_SIZE;
  std::vector<std::uint8_t> data(plainText.begin(), plainText.end());
  data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
  DesCbc(key).EncryptInPlace(data);
  std::string text(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  base64_encode_raw(text.data(), data.size(), data.data());
  return text;
}

std::optional<std::string> Decrypt(std::string_view cipherText, const PrefsCipherKey& key) {
  if (cipherText.empty()) return std::string();
  std::optional<std::vector<std::uint8_t>> data = DecodeBase64(cipherText);
  if (!data || data->size() % DES_BLOCK_SIZE != 0) return std::nullopt;
  if (data->empty()) return std::string();  // only blanks or line breaks
  DesCbc(key).DecryptInPlace(*data);
  const std::size_t padding = data->back();
  if (padding == 0 || padding > DES_BLOCK_SIZE) return std::nullopt;
  for (std::size_t i = data->size() - padding; i < data->size(); ++i) {
    if ((*data)[i] != padding) return std::nullopt;
  }
  return std::string(data->begin(), data->end() - static_cast<std::ptrdiff_t>(padding));
}

}  // namespace Utilities
