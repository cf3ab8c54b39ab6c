// The enciphered file against an independent implementation: openssl's DES-CBC with the same
// key and IV must read what the store writes and write what the store reads.

#include <gtest/gtest.h>

#include "game/storage/PlayerPrefs.h"
#include "PrefsTestSupport.h"

namespace {

using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::ShellQuote;
using prefs_test::WriteBytes;
using Utilities::PlayerPrefs;

class PrefsInteropTest : public PrefsTest {
 protected:
  // openssl enc in the given direction ("-e" or "-d"), from one file to another.
  int Openssl(const std::string& direction, const std::filesystem::path& in, const std::filesystem::path& out) {
    int status = -1;
    prefs_test::RunCommand("openssl enc " + direction + " -des-cbc -K " + KeyHex() + " -iv " + KeyHex() +
                               " -base64 -A -provider legacy -provider default -in " + ShellQuote(in.string()) +
                               " -out " + ShellQuote(out.string()) + " 2>&1",
                           &status);
    return status;
  }
};

TEST_F(PrefsInteropTest, FileEncipheredByOpensslIsRead) {
  const std::string plain =
      "MapData0808 : {\"score\"\\: 72, \"cells\"\\: []} : System.String ; "
      "k\\;ey \\: \\\\ : \\\\ \\; \\: \xC3\xA9 : System.String ; "
      "BEST0808 : 864 : System.Int32 ; BlockVantorblock_tip_boomb : TRUE : System.Boolean";
  WriteBytes(folder_ / "plain.txt", plain);
  ASSERT_EQ(Openssl("-e", folder_ / "plain.txt", SecureFile()), 0);

  EXPECT_EQ(PlayerPrefs::GetString("MapData0808"), "{\"score\": 72, \"cells\": []}");
  EXPECT_EQ(PlayerPrefs::GetString("k;ey : \\"), "\\ ; : \xC3\xA9");
  EXPECT_EQ(PlayerPrefs::GetInt("BEST0808"), 864);
  EXPECT_TRUE(PlayerPrefs::GetBool("BlockVantorblock_tip_boomb"));
  EXPECT_EQ(PlayerPrefs::Entries().size(), 4u);
  EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
}

TEST_F(PrefsInteropTest, FileEncipheredByTheStoreIsDecipheredByOpenssl) {
  // Lengths around the block size exercise every padding length, including a full block.
  for (std::size_t valueLength = 0; valueLength <= 9; ++valueLength) {
    Restart();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("v", std::string(valueLength, 'x') + " : ");
    PlayerPrefs::SetInt("BEST", -3);
    PlayerPrefs::SetBool("tip", false);
    PlayerPrefs::EnableEncryption(true);
    ASSERT_TRUE(PlayerPrefs::Flush());
    ASSERT_EQ(Openssl("-d", SecureFile(), folder_ / "deciphered.txt"), 0) << valueLength;
    const std::string deciphered = ReadBytes(folder_ / "deciphered.txt");
    EXPECT_EQ(deciphered, Utilities::Serialize(PlayerPrefs::Entries())) << valueLength;
    const prefs_test::PlainEntries expected = {
        {"v", {"System.String", std::string(valueLength, 'x') + " : "}},
        {"BEST", {"System.Int32", "-3"}},
        {"tip", {"System.Boolean", "False"}},
    };
    EXPECT_EQ(prefs_test::ReadPlainEntries(deciphered), expected) << valueLength;
  }
}

}  // namespace
