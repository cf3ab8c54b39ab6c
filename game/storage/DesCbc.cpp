/*
 * Enciphers and deciphers byte vectors in place with DES in CBC mode, and converts bytes to and
 * from Base64 text. For each call the key is expanded into sixteen round keys, then every 8-byte
 * block is loaded as a big-endian number, passed through the rounds and stored back. The rounds
 * work from lookup tables that are built from the bit-position tables on first use and shared by
 * all later calls. The Base64 half is independent of the cipher and holds no state.
 */
#include "game/storage/DesCbc.h"

#include <algorithm>

namespace Utilities {

namespace {

// The published tables, bit positions counted from 1 at the most significant bit.
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of the initial permutation: that one puts bit 58 first, and entry 58 here is 1,
// which sends it back.
constexpr std::uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22, 62, 30,
    37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr std::uint8_t kRoundPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                                2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Positions 8, 16 and so on up to 64 are absent, so the lowest bit of each key byte has no effect
// on the result.
constexpr std::uint8_t kKeyChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                          10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                          63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                          14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kKeyChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                          26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                          51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, so after the last round both key halves are back where they started.
constexpr std::uint8_t kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of sixteen values, stored one row after another.
constexpr std::uint8_t kSubstitution[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2, 11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3, 14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3, 4,  9,  7, 2,  13, 12, 0,  5, 10, 3,  13, 4, 7,  15, 2,
     8,  14, 12, 0,  1,  10, 6, 9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1,  5, 8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0, 5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7, 0,  9,  3, 4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0, 11, 1,  2, 12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5, 2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1, 2,  8,  5,  11, 12, 4,  15, 13, 8, 11, 5, 6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7, 13, 15, 1,  3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7, 2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3, 15, 13, 0,  14, 9, 14, 11, 2,  12, 4, 7,
     13, 1,  5,  0,  15, 10, 3,  9,  8,  6,  4, 2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8, 0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3, 8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9, 3,  14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2, 7,  11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks bits of `in` (inWidth bits wide) in the order the table names them.
template <std::size_t N>
std::uint64_t Permute(std::uint64_t in, int inWidth, const std::uint8_t (&table)[N]) {
  std::uint64_t out = 0;
  // Position 1 of a 64-bit input is reached by a shift of 63, position 64 by a shift of 0. The
  // result is right-aligned and as many bits wide as the table has entries.
  for (std::uint8_t position : table) out = (out << 1) | ((in >> (inWidth - position)) & 1);
  return out;
}

// The half must fit in 28 bits; the mask drops what the left shift pushes beyond them.
std::uint32_t Rotate28(std::uint32_t half, int by) { return ((half << by) | (half >> (28 - by))) & 0x0FFFFFFF; }

// The permutations and the substitution with its round permutation, expanded once into lookup
// tables: a bit-by-bit cipher is slow enough to stall a flush of a large saved game.
struct Tables {
  std::uint64_t initial[8][256];
  std::uint64_t final[8][256];
  std::uint32_t substitution[8][64];  // box j's output for a 6-bit input, already permuted

  Tables() {
    for (int byte = 0; byte < 8; ++byte)
      for (int value = 0; value < 256; ++value) {
        // A permutation moves each bit on its own, so the result for a whole block is the OR of
        // the results for its eight bytes, each taken alone in its place.
        const std::uint64_t in = static_cast<std::uint64_t>(value) << (56 - 8 * byte);
        initial[byte][value] = Permute(in, 64, kInitialPermutation);
        final[byte][value] = Permute(in, 64, kFinalPermutation);
      }
    for (int box = 0; box < 8; ++box)
      for (unsigned six = 0; six < 64; ++six) {
        // The outer two bits choose the row and the inner four the column: 27, binary 011011,
        // gives row 1 and column 13, which in the first box holds 5.
        const unsigned row = ((six >> 4) & 2) | (six & 1), column = (six >> 1) & 0xF;
        const std::uint32_t nibble = static_cast<std::uint32_t>(kSubstitution[box][row * 16 + column]) << (28 - 4 * box);
        substitution[box][six] = static_cast<std::uint32_t>(Permute(nibble, 32, kRoundPermutation));
      }
  }
};

const Tables& Lookup() {
  // Built on the first call, and only once even if several threads arrive together.
  static const Tables tables;
  return tables;
}

std::uint64_t PermuteBytes(std::uint64_t in, const std::uint64_t (&table)[8][256]) {
  std::uint64_t out = 0;
  for (int byte = 0; byte < 8; ++byte) out |= table[byte][(in >> (56 - 8 * byte)) & 0xFF];
  return out;
}

// Returns the keys in enciphering order, each 48 bits wide. The rotations accumulate: every round
// turns the halves left by the round before.
std::array<std::uint64_t, 16> RoundKeys(const DesKey& key) {
  std::uint64_t bits = 0;
  for (std::uint8_t byte : key) bits = (bits << 8) | byte;
  const std::uint64_t chosen = Permute(bits, 64, kKeyChoice1);
  auto left = static_cast<std::uint32_t>(chosen >> 28), right = static_cast<std::uint32_t>(chosen & 0x0FFFFFFF);
  std::array<std::uint64_t, 16> keys{};
  for (int round = 0; round < 16; ++round) {
    left = Rotate28(left, kKeyShifts[round]);
    right = Rotate28(right, kKeyShifts[round]);
    keys[static_cast<std::size_t>(round)] = Permute((static_cast<std::uint64_t>(left) << 28) | right, 56, kKeyChoice2);
  }
  return keys;
}

std::uint32_t Feistel(std::uint32_t half, std::uint64_t roundKey, const Tables& tables) {
  // The expansion takes overlapping 6-bit windows of the half, wrapping around its ends: with
  // the half's last bit put before it and its first bit after, window j starts at 28 - 4j.
  const std::uint64_t wrapped = (static_cast<std::uint64_t>(half & 1) << 33) | (static_cast<std::uint64_t>(half) << 1) | (half >> 31);
  std::uint32_t out = 0;
  for (int box = 0; box < 8; ++box) {
    // The round key is read six bits at a time from its top, at shifts 42, 36 and down to 0, in
    // step with the windows of the half.
    const auto six = static_cast<unsigned>(((wrapped >> (28 - 4 * box)) ^ (roundKey >> (42 - 6 * box))) & 0x3F);
    // The boxes fill separate bits of the output, so OR joins them without carries.
    out |= tables.substitution[box][six];
  }
  return out;
}

std::uint64_t CryptBlock(std::uint64_t block, const std::array<std::uint64_t, 16>& keys, bool decrypt) {
  const Tables& tables = Lookup();
  const std::uint64_t permuted = PermuteBytes(block, tables.initial);
  auto left = static_cast<std::uint32_t>(permuted >> 32), right = static_cast<std::uint32_t>(permuted);
  for (int round = 0; round < 16; ++round) {
    // Deciphering is the same sixteen rounds with the keys taken from last to first.
    const std::uint64_t key = keys[static_cast<std::size_t>(decrypt ? 15 - round : round)];
    const std::uint32_t next = left ^ Feistel(right, key, tables);
    left = right;
    right = next;
  }
  // The halves are joined in swapped order, right first. This undoes the last round's exchange and
  // is what lets the same routine run backwards.
  return PermuteBytes((static_cast<std::uint64_t>(right) << 32) | left, tables.final);
}

std::uint64_t LoadBlock(const std::uint8_t* bytes) {
  std::uint64_t block = 0;
  for (int i = 0; i < 8; ++i) block = (block << 8) | bytes[i];
  return block;
}

void StoreBlock(std::uint64_t block, std::uint8_t* bytes) {
  // Fills from the last byte up, taking the lowest eight bits each time, so it mirrors LoadBlock.
  for (int i = 7; i >= 0; --i, block >>= 8) bytes[i] = static_cast<std::uint8_t>(block);
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Answers -1 for a character outside the alphabet, '=' included, which the decoder must therefore
// handle first.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

void DesCbcEncrypt(const DesKey& key, const DesKey& iv, std::vector<std::uint8_t>& data) {
  const auto keys = RoundKeys(key);
  std::uint64_t chain = LoadBlock(iv.data());
  for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
    // Each block is mixed with the cipher block before it, so equal plain blocks come out
    // different and the blocks have to be processed in order.
    chain = CryptBlock(LoadBlock(&data[at]) ^ chain, keys, false);
    StoreBlock(chain, &data[at]);
  }
}

void DesCbcDecrypt(const DesKey& key, const DesKey& iv, std::vector<std::uint8_t>& data) {
  const auto keys = RoundKeys(key);
  std::uint64_t chain = LoadBlock(iv.data());
  for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
    // The cipher block is kept aside because the next line overwrites it, and the following block
    // needs it for its chaining.
    const std::uint64_t cipher = LoadBlock(&data[at]);
    StoreBlock(CryptBlock(cipher, keys, true) ^ chain, &data[at]);
    chain = cipher;
  }
}

std::string Base64Encode(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // Four characters for each group of three bytes, a short last one included: 4 bytes give 6 / 3 *
  // 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 3; ++i) group = (group << 8) | (i < count ? bytes[at + i] : 0);
    // A group of count bytes yields count + 1 letters and '=' for the rest: the single byte 0x4D
    // becomes "TQ==".
    for (std::size_t i = 0; i < 4; ++i) text += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t word = 0;
  // bits counts the bits in word that are not yet part of a byte.
  int bits = 0, padding = 0;
  for (char c : text) {
    if (IsBlank(c)) continue;
    if (c == '=') {
      // Padding only stands for the zero bits of a short last group, at most two of it.
      if (bits == 0 || padding >= 2 || (word & ((1u << bits) - 1)) != 0) return std::nullopt;
      ++padding;
      // Each '=' accounts for two leftover bits. "TQ==" has 4 left after its letters, and the two
      // signs bring that to 0.
      bits -= 2;
      continue;
    }
    const int sextet = SextetOf(c);
    // Once padding has begun, only more padding or blanks may follow.
    if (sextet < 0 || padding > 0) return std::nullopt;
    word = (word << 6) | static_cast<std::uint32_t>(sextet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(word >> bits));
      // Dropping the bits already used keeps word small, however long the text is, and leaves just
      // the rest for the padding check.
      word &= (1u << bits) - 1;
    }
  }
  // Leftover bits mean the last group was cut short or lacks padding, as with "TQ" or "TQ=". Empty
  // text passes and gives an empty vector.
  if (bits != 0) return std::nullopt;
  return bytes;
}

}  // namespace Utilities
