// The store as the game uses it: lazy loading, getters and their defaults, flushing, the two
// files, the enciphered mode and a failing write.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/storage/PlayerPrefs.h"
#include "game/storage/PrefsCipher.h"
#include "PrefsTestSupport.h"
#include "platform/engine/DurableFile.h"

namespace {

using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;
using Utilities::PlayerPrefs;

// The key takes characters, not bytes, of both texts: a character outside ASCII is one '?'.
TEST(PrefsCipherKeyTest, TakesTheFirstFourCharactersOfEachText) {
  struct Case {
    std::string cipherText, deviceIdentifier, expected;
  };
  const std::vector<Case> cases = {
      {"Zz01", "abcd1234", "Zz01abcd"},
      {"\xC3\xA9t\xC3\xA9!", "\xE2\x9C\x93" "123456", "?t?!?123"},
      {"Qz9!", "\xF0\x9F\x8E\xB2" "\xC3\xA9" "89", "Qz9!??89"},
      {"ab", "1", std::string("ab\0\0" "1\0\0\0", 8)},
  };
  for (const Case& c : cases) {
    const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey(c.cipherText, c.deviceIdentifier);
    EXPECT_EQ(std::string(key.begin(), key.end()), c.expected) << c.cipherText << " " << c.deviceIdentifier;
  }
}

TEST_F(PrefsTest, GetterWithDefaultAddsTheKeyAndOneWithoutLeavesTheTableAlone) {
  // Reads without a default must not mark the table as changed, or the flush below would create a
  // file. That flush still returns true, since having nothing to write is no failure.
  EXPECT_EQ(PlayerPrefs::GetInt("BEST0808"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("MapData0808"), "");
  EXPECT_FALSE(PlayerPrefs::GetBool("BlockVantorblock_tip_time"));
  EXPECT_FALSE(PlayerPrefs::HasKey("BEST0808"));
  EXPECT_TRUE(PlayerPrefs::Flush());
  EXPECT_FALSE(std::filesystem::exists(PlainFile())) << "nothing changed, nothing written";

  // From here each default is stored under its key as if it had been set, with the type of the
  // getter, and so reaches the file on the next flush.
  EXPECT_EQ(PlayerPrefs::GetInt("BlockVantorblock3d_key_sound", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("BlockVantorblock_vantor_help", 0), 0);
  EXPECT_FALSE(PlayerPrefs::GetBool("BlockVantorblock_tip_boomb", false));
  EXPECT_EQ(PlayerPrefs::GetLong("long", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetDouble("double", 2.5), 2.5);
  EXPECT_EQ(PlayerPrefs::GetFloat("float", 0.25f), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name", "x"), "x");
  EXPECT_TRUE(PlayerPrefs::HasKey("BlockVantorblock3d_key_sound"));
  EXPECT_EQ(PlayerPrefs::GetInt("BlockVantorblock3d_key_sound", 7), 1) << "a stored value beats the default";
  ASSERT_TRUE(PlayerPrefs::Flush());

  const prefs_test::PlainEntries file = prefs_test::ReadPlainEntries(ReadBytes(PlainFile()));
  // Comparing the whole table also shows that the keys read without a default above left no entry.
  const prefs_test::PlainEntries expected = {
      {"BlockVantorblock3d_key_sound", {"System.Int32", "1"}},
      {"BlockVantorblock_vantor_help", {"System.Int32", "0"}},
      {"BlockVantorblock_tip_boomb", {"System.Boolean", "False"}},
      {"long", {"System.Int64", "5"}},
      {"double", {"System.Double", "2.5"}},
      {"float", {"System.Single", "0.25"}},
      {"name", {"System.String", "x"}},
  };
  EXPECT_EQ(file, expected);
}

TEST_F(PrefsTest, TableIsLoadedOnceUntilTheStoreIsPointedAgain) {
  // The first getter triggers the load, so a test can still put a file in place after the fixture
  // is set up.
  WriteBytes(PlainFile(), "BEST : 10 : System.Int32");
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 10);
  // The table is already in memory, so a change made to the file from outside goes unseen until
  // the restart.
  WriteBytes(PlainFile(), "BEST : 20 : System.Int32");
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 10);
  PlayerPrefs::SetInt("BEST", 30);
  // Restarting drops the table without flushing: the 30 vanishes and the 20 comes from the file.
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 20) << "an unflushed change is lost";
}

TEST_F(PrefsTest, OneTrailingLineBreakIsIgnored) {
  for (const std::string ending : {"", "\n", "\r\n"}) {
    // The ending follows the type name of the last entry, so b is the one that would suffer if the
    // break were kept.
    WriteBytes(PlainFile(), "a : x : System.String ; b : True : System.Boolean" + ending);
    // Without this the table loaded in the previous round would answer and the new ending would
    // never be read.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("a"), "x");
    EXPECT_TRUE(PlayerPrefs::GetBool("b")) << "ending " << ending.size();
  }
}

TEST_F(PrefsTest, BooleansReadInAnyCaseAndAreWrittenCapitalised) {
  WriteBytes(PlainFile(), "a : true : System.Boolean ; b : TRUE : System.Boolean ; c : fAlSe : System.Boolean");
  EXPECT_TRUE(PlayerPrefs::GetBool("a"));
  EXPECT_TRUE(PlayerPrefs::GetBool("b"));
  // The default is the opposite of the stored value, so a text that failed to parse would show up
  // as true.
  EXPECT_FALSE(PlayerPrefs::GetBool("c", true));
  // This change is what makes the flush write at all; the loaded entries alone would leave the
  // file with its old spellings.
  PlayerPrefs::SetBool("d", true);
  ASSERT_TRUE(PlayerPrefs::Flush());
  const prefs_test::PlainEntries file = prefs_test::ReadPlainEntries(ReadBytes(PlainFile()));
  EXPECT_EQ(file.at("a").second, "True");
  EXPECT_EQ(file.at("c").second, "False");
  EXPECT_EQ(file.at("d").second, "True");
}

TEST_F(PrefsTest, FlushWithoutChangeLeavesTheFileUntouched) {
  WriteBytes(PlainFile(), "a : 1 : System.Int32\n");
  const auto before = std::filesystem::last_write_time(PlainFile());
  // Lets enough time pass for a rewrite to show as a different time stamp, even where the content
  // comes out the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The key exists, so the default is not stored and the table does not count as changed.
  EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 1);
  EXPECT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(std::filesystem::last_write_time(PlainFile()), before);
  EXPECT_EQ(ReadBytes(PlainFile()), "a : 1 : System.Int32\n");
}

TEST_F(PrefsTest, OnceChangedEveryFlushRewritesTheFile) {
  WriteBytes(PlainFile(), "a : 1 : System.Int32 ; b : 2 : System.Int32");
  // Deleting a key that is not there still counts as a change, although both entries stay.
  PlayerPrefs::DeleteKey("missing");
  ASSERT_TRUE(PlayerPrefs::Flush());
  const std::string written = ReadBytes(PlainFile());
  EXPECT_EQ(prefs_test::ReadPlainEntries(written).size(), 2u);
  // The file is altered behind the store's back. The next flush restores it with no further setter
  // call, which shows that a successful flush does not clear the changed mark.
  WriteBytes(PlainFile(), "tampered");
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(ReadBytes(PlainFile()), written);

  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  ASSERT_TRUE(PlayerPrefs::Flush());
  // An empty table is written as an empty file rather than by removing the file, and it loads
  // again as an empty table.
  EXPECT_TRUE(std::filesystem::exists(PlainFile()));
  EXPECT_EQ(ReadBytes(PlainFile()), "");
  Restart();
  EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

// The browser copies the data folder into its database when told the files changed: told
// before the new file is in place, it would keep the older content.
TEST_F(PrefsTest, ThePlatformIsToldOfAFlushOnceTheNewContentIsInPlace) {
  for (const bool enciphered : {false, true}) {
    std::vector<std::string> seen;
    // The hook runs inside Flush and restarts the store, so its getter reads what is on disk at
    // that very moment, not the value still in memory.
    platform_->onPersistentDataWritten = [&] {
      Restart();
      seen.push_back(std::to_string(PlayerPrefs::GetInt("best")));
    };
    // The second round starts with the plain file of the first still holding 1, so seeing 2 needs
    // the enciphered file to be in place already.
    PlayerPrefs::SetInt("best", enciphered ? 2 : 1);
    PlayerPrefs::EnableEncryption(enciphered);
    ASSERT_TRUE(PlayerPrefs::Flush());
    // The hook refers to a vector local to this round, so it must be gone before the round ends.
    platform_->onPersistentDataWritten = nullptr;
    // A list of exactly one value also shows that a flush notifies the platform once.
    EXPECT_EQ(seen, std::vector<std::string>{enciphered ? "2" : "1"}) << enciphered;
  }
}

TEST_F(PrefsTest, SetterReplacesValueAndType) {
  PlayerPrefs::SetInt("k", 3);
  PlayerPrefs::SetString("k", "three");
  ASSERT_TRUE(PlayerPrefs::Flush());
  Restart();
  // Entries are compared as typed values, so this would fail if the text had been kept under the
  // old integer type.
  EXPECT_EQ(PlayerPrefs::Entries().at("k"), Utilities::PrefsValue(std::string("three")));
}

// A getter on a key of another type converts through the stored text form when it parses
// as the getter's type; otherwise the empty result or the default, and the table stays.
TEST_F(PrefsTest, TypedGetterOnAnotherTypeConvertsWhereTheTextParses) {
  PlayerPrefs::SetString("digits", "12");
  PlayerPrefs::SetString("word", "twelve");
  PlayerPrefs::SetString("yes", "true");
  PlayerPrefs::SetInt("int", 5);
  PlayerPrefs::SetLong("small long", 7);
  PlayerPrefs::SetLong("huge long", 5000000000);
  PlayerPrefs::SetFloat("float", 1.5f);
  PlayerPrefs::SetDouble("double", 0.1);
  PlayerPrefs::SetBool("bool", true);

  EXPECT_EQ(PlayerPrefs::GetInt("digits"), 12);
  EXPECT_EQ(PlayerPrefs::GetInt("word"), 0);
  // This default is returned but not stored, unlike the default for a missing key; the check on
  // Entries below relies on that.
  EXPECT_EQ(PlayerPrefs::GetInt("word", 9), 9);
  EXPECT_TRUE(PlayerPrefs::GetBool("yes"));
  EXPECT_EQ(PlayerPrefs::GetFloat("int"), 5.0f);
  EXPECT_EQ(PlayerPrefs::GetLong("int"), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("small long"), 7);
  // 5000000000 is above 2147483647, the largest 32-bit integer, so the conversion fails and gives
  // the default instead of a truncated number.
  EXPECT_EQ(PlayerPrefs::GetInt("huge long", -1), -1);
  // The text "1.5" is not an integer, and the getter does not round it or cut it off.
  EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetDouble("float"), 1.5);
  EXPECT_EQ(PlayerPrefs::GetFloat("double"), 0.1f);
  // Numbers do not stand for truth values: the text is "5", which is neither true nor false. The
  // same holds the other way round for "True" read as an integer.
  EXPECT_FALSE(PlayerPrefs::GetBool("int", false));
  EXPECT_EQ(PlayerPrefs::GetInt("bool", 4), 4);
  EXPECT_EQ(PlayerPrefs::GetString("bool"), "True");
  EXPECT_EQ(PlayerPrefs::GetString("huge long", "x"), "5000000000");

  EXPECT_EQ(PlayerPrefs::Entries().at("word"), Utilities::PrefsValue(std::string("twelve")));
  EXPECT_EQ(PlayerPrefs::Entries().at("bool"), Utilities::PrefsValue(true));
}

TEST_F(PrefsTest, EncipheredModeWritesTheSecureFileAndRemovesThePlainOne) {
  PlayerPrefs::SetInt("BEST", 1440);
  ASSERT_TRUE(PlayerPrefs::Flush());
  ASSERT_TRUE(std::filesystem::exists(PlainFile()));
  // Switching the mode needs no new value here: the earlier SetInt already makes every later flush
  // write.
  PlayerPrefs::EnableEncryption(true);
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_FALSE(std::filesystem::exists(PlainFile()));
  const std::string secure = ReadBytes(SecureFile());
  EXPECT_EQ(secure.find("BEST"), std::string::npos);
  // The enciphered text is one unbroken line.
  EXPECT_EQ(secure.find('\n'), std::string::npos);

  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 1440);
  EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
  // Loading alone changes nothing, so a new value is needed before the flush will write. It then
  // writes the plain file and removes the enciphered one.
  PlayerPrefs::SetInt("BEST", 1441);
  ASSERT_TRUE(PlayerPrefs::Flush()) << "the mode starts off again at each start-up";
  EXPECT_FALSE(std::filesystem::exists(SecureFile()));
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 1441);
  EXPECT_FALSE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
}

TEST_F(PrefsTest, EncipheredFileWinsWhenBothExist) {
  const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey(CIPHER_TEXT, DEVICE_ID);
  // The line break sits inside the enciphered text, so it has to be ignored after deciphering, as
  // it is for a plain file.
  WriteBytes(SecureFile(), Utilities::Encrypt("BEST : 2 : System.Int32\r\n", key));
  // The extra entry tells choosing one file from merging both: if the two were combined, "old"
  // would show up.
  WriteBytes(PlainFile(), "BEST : 1 : System.Int32 ; old : x : System.String");
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("old"));
  EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
  PlayerPrefs::SetInt("BEST", 3);
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_FALSE(std::filesystem::exists(SecureFile()));
  // The plain file is rewritten from the table in memory, so the entry that only the older plain
  // file had is gone for good.
  EXPECT_EQ(prefs_test::ReadPlainEntries(ReadBytes(PlainFile())),
            (prefs_test::PlainEntries{{"BEST", {"System.Int32", "3"}}}));
}

// An enciphered file that does not decipher (damaged, or written under a device identifier
// that was lost) may still be the player's only copy: it is set aside, never deleted.
TEST_F(PrefsTest, UndecipherableSecureFileIsPassedOverAndKeptAside) {
  const Utilities::PrefsCipherKey otherDevice = Utilities::BuildCipherKey(CIPHER_TEXT, "0000");
  // Three stages can fail: the first text is not Base64, the second decodes to just the three
  // bytes "ABC", which is no whole cipher block, and the third is well formed but made with
  // another key.
  const std::vector<std::string> undecipherable = {
      "!!! not base64 !!!", "QUJD", Utilities::Encrypt("BEST : 9 : System.Int32", otherDevice)};
  std::vector<std::string> asideNames;
  for (const std::string& secure : undecipherable) {
    WriteBytes(SecureFile(), secure);
    WriteBytes(PlainFile(), "BEST : 1 : System.Int32");
    Restart();
    // The expected warnings are the same in each round, so those of earlier rounds must not be
    // able to satisfy the checks.
    logs_.clear();
    EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 1) << secure;
    EXPECT_FALSE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "PlayerPrefs: cannot decipher " + SecureFile().string() + "; it is kept and set aside"));
    // The flush needs a change to write. Once it is done, the enciphered file no longer stands
    // under its usual name.
    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_FALSE(std::filesystem::exists(SecureFile()));
    // Names are numbered from the second on: the three rounds expect no suffix, then -2, then -3,
    // so no earlier copy is replaced.
    asideNames.push_back(asideNames.empty() ? "AdvancedPlayerPrefs.undecipherable.txt"
                                            : "AdvancedPlayerPrefs.undecipherable-" +
                                                  std::to_string(asideNames.size() + 1) + ".txt");
    EXPECT_EQ(ReadBytes(folder_ / asideNames.back()), secure) << "kept byte for byte, earlier ones too";
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "PlayerPrefs: " + SecureFile().string() +
                                                      " did not decipher on this device; kept as " +
                                                      (folder_ / asideNames.back()).string()));
  }
  // The first copy is checked again after all rounds, when two more files have been set aside
  // beside it.
  EXPECT_EQ(ReadBytes(folder_ / asideNames.front()), undecipherable.front());
}

// A file that is there but cannot be read may hold everything the player has: it is never
// replaced or deleted, the store says so once and plays on with what it could read.
TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string secure =
      Utilities::Encrypt("BEST : 2 : System.Int32", Utilities::BuildCipherKey(CIPHER_TEXT, DEVICE_ID));
  // bestInMemory is what the getter returns after loading: 1 from the plain file, 2 from the
  // enciphered one, 0 when neither gave anything. A 2 also tells the loop to create the enciphered
  // file.
  struct Case {
    const char* label;
    bool plainIsFolder;
    bool secureIsFolder;
    bool plainReadFails;  // an I/O error while reading it
    int bestInMemory;
  };
  const Case cases[] = {
      {"a folder named like the plain file", true, false, false, 0},
      {"a folder named like the plain file, beside the enciphered one", true, false, false, 2},
      {"a folder named like the enciphered file", false, true, false, 1},
      {"the plain file fails to read", false, false, true, 0},
  };
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry);
    const std::filesystem::path blocked = c.secureIsFolder ? SecureFile() : PlainFile();
    // A folder exists under the expected name but cannot be read as a file. The file inside it
    // shows afterwards whether the flush touched it.
    if (c.plainIsFolder || c.secureIsFolder) {
      std::filesystem::create_directory(blocked);
      WriteBytes(blocked / "inside", "kept");
    }
    if (!c.plainIsFolder) WriteBytes(PlainFile(), "BEST : 1 : System.Int32");
    if (c.bestInMemory == 2) WriteBytes(SecureFile(), secure);
    Restart();
    logs_.clear();
    if (c.plainReadFails) {
      // Returning false makes that one step fail, so only reading the plain file breaks; other
      // steps and other files go on as usual.
      engine::DurableFile::SetStepHook([&](std::string_view step, const std::string& path) {
        return !(step == "read" && path == PlainFile().string());
      });
    }
    EXPECT_EQ(PlayerPrefs::GetInt("BEST"), c.bestInMemory) << c.label;
    // The hook goes before the flushes below, so their refusal comes from what the load remembered
    // and not from a second read error.
    engine::DurableFile::SetStepHook({});
    int warnings = 0;
    // Only the start of the message is compared, since the rest may differ; each match adds one.
    for (const auto& line : logs_) warnings += line.message.rfind("PlayerPrefs: cannot read " + blocked.string(), 0) == 0;
    EXPECT_EQ(warnings, 1) << c.label;

    PlayerPrefs::SetInt("BEST", 3);
    EXPECT_FALSE(PlayerPrefs::Flush()) << c.label;
    // The second attempt shows that a refused flush does not lift the block: as long as the path
    // is still there, it is refused again.
    EXPECT_FALSE(PlayerPrefs::Flush()) << c.label;
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "PlayerPrefs::Flush() not writing: " + blocked.string() + " could not be read"));
    if (c.plainReadFails) {
      EXPECT_EQ(ReadBytes(PlainFile()), "BEST : 1 : System.Int32") << c.label;
    } else {
      EXPECT_EQ(ReadBytes(blocked / "inside"), "kept") << c.label;
    }
    if (c.bestInMemory == 2) {
      EXPECT_EQ(ReadBytes(SecureFile()), secure) << c.label;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 3) << c.label << ": play goes on in memory";
  }
  // Once what could not be read is gone, nothing stands in the way any more.
  std::filesystem::remove_all(PlainFile());
  // The table of the last case is still in memory with BEST at 3, and no setter is needed: the
  // refused flushes left the change pending.
  ASSERT_TRUE(PlayerPrefs::Flush());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 3);
}

TEST_F(PrefsTest, GameDefaultsComeFromTheEngine) {
  // An empty configuration drops the cipher text given by the fixture. Deciphering with
  // DEFAULT_CIPHER_TEXT and DEVICE_ID then shows which values the store fell back on.
  PlayerPrefs::Configure({});
  PlayerPrefs::SetString("Name", "x");
  PlayerPrefs::EnableEncryption(true);
  ASSERT_TRUE(PlayerPrefs::Flush());
  const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey(Utilities::DEFAULT_CIPHER_TEXT, DEVICE_ID);
  // The deciphered text is compared exactly, so this also fixes the written form: a single entry
  // has no separator or line break after it.
  EXPECT_EQ(Utilities::Decrypt(ReadBytes(SecureFile()), key), std::string("Name : x : System.String"));
}

}  // namespace
