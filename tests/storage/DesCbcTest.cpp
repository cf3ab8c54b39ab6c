// The cipher and codec under the enciphered preference file, against published answers.
#include <gtest/gtest.h>

#include "game/storage/DesCbc.h"

namespace {

using Utilities::DesKey;

// Two digits make one byte, so "0123" gives 0x01 and 0x23; an odd last digit is dropped because
// the loop needs a full pair.
std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Also builds IVs. The copy has no bound, so the text must not hold more bytes than a DesKey; a
// shorter one leaves zeros at the end.
DesKey Key(const std::string& hex) {
  DesKey key{};
  auto bytes = Hex(hex);
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

TEST(DesCbc, KnownAnswers) {
  struct Case {
    const char* key;
    const char* iv;
    const char* plain;
    const char* cipher;
  } cases[] = {
      // The classic worked example of a single block (a zero IV makes CBC plain DES).
      {"133457799BBCDFF1", "0000000000000000", "0123456789ABCDEF", "85E813540F0AB405"},
      {"0123456789ABCDEF", "0000000000000000", "4E6F772069732074", "3FA40E8A984D4815"},
      // Two chained blocks: the second depends on the first's cipher text.
      {"0123456789ABCDEF", "1234567890ABCDEF", "4E6F77206973207468652074696D6520",
       "E5C7CDDE872BF27C43E934008C389C0F"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data = Hex(c.plain);
    Utilities::DesCbcEncrypt(Key(c.key), Key(c.iv), data);
    EXPECT_EQ(data, Hex(c.cipher)) << c.plain;
    // The cipher works in place, so this deciphers what the call above produced, not the published
    // text.
    Utilities::DesCbcDecrypt(Key(c.key), Key(c.iv), data);
    EXPECT_EQ(data, Hex(c.plain)) << c.plain;
  }
}

TEST(Base64, EncodesAndDecodesTheStandardExamples) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="}};
  // The last pair reaches the end of the alphabet: FF FE splits into 63, 63 and 56, which are '/',
  // '/' and '4'.
  for (const auto& [plain, text] : cases) {
    const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(Utilities::Base64Encode(bytes), text);
    EXPECT_EQ(Utilities::Base64Decode(text), bytes) << text;
  }
  EXPECT_EQ(Utilities::Base64Decode(" Zm9v\r\nYmFy\n"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(Base64, RejectsMalformedText) {
  // "Zh==" has valid length and padding, but 'h' is 33, which leaves a stray 1 in the bits the
  // padding discards; 'g' is 32 and leaves none.
  for (const char* text : {"Zm9", "Zg", "Zg=", "Zg===", "Zm9v=", "Zg==Zg==", "Zh==", "Zm!v", "====", "Zm9-"})
    EXPECT_FALSE(Utilities::Base64Decode(text).has_value()) << text;
}

}  // namespace
