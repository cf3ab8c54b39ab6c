/*
 * Makes random hex strings, hashes text to hex and checks the form of a token. Both producers end
 * in Hex, so their output is lowercase with two digits a byte, which is the form LooksLikeToken
 * accepts at 32 bytes.
 */
#include "server/src/Tokens.h"

#include <nettle/sha2.h>

#include <random>
#include <vector>

namespace leaderboard {

namespace {

std::string Hex(const unsigned char* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

}  // namespace

std::string RandomHex(size_t bytes) {
  // std::random_device reads the kernel's random source on Linux; one per thread avoids locking.
  thread_local std::random_device source;
  std::vector<unsigned char> buffer(bytes);
  for (size_t i = 0; i < bytes; i += 4) {
    unsigned int word = source();
    // Spreads each 32-bit word over four bytes, lowest first. For 6 bytes the second word fills
    // two and the bound on i + j drops the rest.
    for (size_t j = 0; j < 4 && i + j < bytes; ++j) buffer[i + j] = static_cast<unsigned char>(word >> (8 * j));
  }
  return Hex(buffer.data(), buffer.size());
}

std::string Sha256Hex(std::string_view text) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  unsigned char digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  return Hex(digest, SHA256_DIGEST_SIZE);
}

// Checks the form alone, not whether a player owns the token.
bool LooksLikeToken(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace leaderboard
