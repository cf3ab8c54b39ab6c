// Whatever a preference file holds, loading keeps what can be read, the store stays usable and
// the next Flush writes a valid file.

#include <gtest/gtest.h>

#include <random>

#include "game/storage/PlayerPrefs.h"
#include "game/storage/PrefsCipher.h"
#include "PrefsTestSupport.h"

namespace {

using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;
using Utilities::PlayerPrefs;

// Takes the low byte of each generator output, so the same size and seed give the same bytes on
// every run and a failing case can be repeated.
std::string RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Checked by the system's converter, which rejects any ill-formed UTF-8.
bool IsValidUtf8File(const std::filesystem::path& path) {
  // The status stays -1 when the command can't be started, which counts as invalid. A missing file
  // fails too, because iconv can't open it, so this check also shows that the file was written.
  int status = -1;
  prefs_test::RunCommand("iconv -f UTF-8 -t UTF-8 " + prefs_test::ShellQuote(path.string()) + " >/dev/null 2>&1",
                         &status);
  return status == 0;
}

class PrefsRobustnessTest : public PrefsTest {
 protected:
  // After loading the damaged folder: the expected entries are there, a change flushes, and
  // the written file is valid UTF-8 that reads back to the same table.
  void ExpectUsableAfterLoading(const Utilities::PrefsTable& kept, const std::string& label) {
    // Only the listed entries are looked for, since random bytes could happen to form others. The
    // count is asserted first because at() would throw on a missing key.
    for (const auto& [key, value] : kept) {
      ASSERT_EQ(PlayerPrefs::Entries().count(key), 1u) << label << ": " << key;
      EXPECT_EQ(PlayerPrefs::Entries().at(key), value) << label << ": " << key;
    }
    PlayerPrefs::SetInt("after", 1);
    ASSERT_TRUE(PlayerPrefs::Flush()) << label;
    EXPECT_TRUE(IsValidUtf8File(PlainFile())) << label;
    // The table is copied before Restart makes the store forget it, so the comparison is between
    // memory and what the written file gives back.
    const Utilities::PrefsTable before = PlayerPrefs::Entries();
    Restart();
    EXPECT_EQ(PlayerPrefs::Entries(), before) << label;
  }
};

TEST_F(PrefsRobustnessTest, DamagedPlainFilesKeepWhatCanBeRead) {
  const std::string valid = "good : kept : System.String";
  struct Case {
    std::string label;
    std::string bytes;
    Utilities::PrefsTable kept;
  };
  // Damage inside a field is repaired, not dropped: FF and C0 each become one U+FFFD, while the
  // cut-off sequence E2 82 becomes a single one. The nul case passes its length, 4 + 2 + 3 + 13 =
  // 22, because a string built from the bare literal would end at the first nul.
  const std::vector<Case> cases = {
      {"short entries", "a : 1 ; " + valid + " ; b", {{"good", std::string("kept")}}},
      {"duplicate key", "d : 1 : System.Int32 ; " + valid + " ; d : 2 : System.Int32",
       {{"d", std::int32_t{2}}, {"good", std::string("kept")}}},
      {"bad values", "i : 1e3 : System.Int32 ; f : x : System.Single ; " + valid, {{"good", std::string("kept")}}},
      {"unknown type", "t : 1 : System.Decimal ; " + valid, {{"good", std::string("kept")}}},
      {"invalid utf-8", "bad\xFF\xC0key : v\xE2\x82 : System.String ; " + valid,
       {{"bad\xEF\xBF\xBD\xEF\xBF\xBDkey", std::string("v\xEF\xBF\xBD")}, {"good", std::string("kept")}}},
      {"byte-order mark", "\xEF\xBB\xBF" + valid, {{"good", std::string("kept")}}},
      {"random bytes", RandomBytes(64 * 1024, 7), {}},
      {"random bytes around an entry", RandomBytes(4096, 8) + " ; " + valid + " ; " + RandomBytes(4096, 9),
       {{"good", std::string("kept")}}},
      {"nul bytes", std::string("a : \0\0 : System.String", 22), {{"a", std::string("\0\0", 2)}}},
      {"empty", "", {}},
      {"only separators", " ;  ;  : ", {}},
  };
  for (const Case& c : cases) {
    // No enciphered file may be present, so that the load depends on the plain file alone.
    std::filesystem::remove(SecureFile());
    WriteBytes(PlainFile(), c.bytes);
    Restart();
    ExpectUsableAfterLoading(c.kept, c.label);
  }
}

TEST_F(PrefsRobustnessTest, TenMegabyteFilesLoadAndFlush) {
  const std::string bigValue(10 * 1024 * 1024, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"one huge value", "small : 1 : System.Int32 ; huge : " + bigValue + " : System.String"},
      {"random bytes", RandomBytes(10 * 1024 * 1024, 11)},
  };
  for (const auto& [label, bytes] : cases) {
    WriteBytes(PlainFile(), bytes);
    Restart();
    const std::size_t entries = PlayerPrefs::Entries().size();
    // Only this input has a known number of entries; for random bytes it is enough that loading
    // ends and the next Flush succeeds.
    if (label == "one huge value") {
      EXPECT_EQ(entries, 2u);
      EXPECT_EQ(PlayerPrefs::GetString("huge").size(), bigValue.size());
    }
    PlayerPrefs::SetInt("after", 1);
    ASSERT_TRUE(PlayerPrefs::Flush()) << label;
    EXPECT_TRUE(IsValidUtf8File(PlainFile())) << label;
  }
}

TEST_F(PrefsRobustnessTest, DamagedEncipheredFilesNeverBreakTheStore) {
  const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey(CIPHER_TEXT, DEVICE_ID);
  const std::string cipher = Utilities::Encrypt("good : kept : System.String", key);
  std::string flipped = cipher;
  // The third character from the end is still data, before the single '=': the 27-byte text is
  // padded to 32 bytes, which makes 44 base64 characters. Choosing between 'A' and 'B' guarantees
  // a real change, and the text remains valid base64 whose last cipher block is wrong.
  flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
  struct Case {
    std::string label, bytes;
    bool deciphers;  // else it is set aside, never deleted
  };
  // Cutting four characters leaves 40, or 30 bytes, which is no whole number of 8-byte blocks.
  // Enciphered random bytes do decipher, into text without usable entries, so that file counts as
  // read and is not set aside.
  const std::vector<Case> cases = {
      {"random bytes", RandomBytes(4096, 3), false},
      {"truncated", cipher.substr(0, cipher.size() - 4), false},
      {"last block damaged", flipped, false},
      {"base64 of random bytes", Utilities::Encrypt(RandomBytes(4096, 5), key), true},
      {"only a line break", "\n", true},
  };
  for (const auto& [label, bytes, deciphers] : cases) {
    // The round before flushed a plain file here; removing it leaves the enciphered one as the
    // only input.
    std::filesystem::remove(PlainFile());
    WriteBytes(SecureFile(), bytes);
    Restart();
    ExpectUsableAfterLoading({}, label);
    EXPECT_FALSE(std::filesystem::exists(SecureFile())) << label;
    const std::filesystem::path aside = folder_ / "AdvancedPlayerPrefs.undecipherable.txt";
    EXPECT_EQ(std::filesystem::exists(aside), !deciphers) << label;
    if (!deciphers) {
      EXPECT_EQ(ReadBytes(aside), bytes) << label << ": set aside";
    }
    // A file left here would make the next case look as if it had been set aside.
    std::filesystem::remove(aside);
  }
}

}  // namespace
