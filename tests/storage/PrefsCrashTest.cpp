// A process that dies at any moment of a flush must leave a store that reads as the content
// before the flush or the new one, never older, empty or torn; and a flush that cannot finish
// must not cost the player what is on disk. Every stop and every failure is injected at a
// named step of the file operations, so nothing here races the clock.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "game/storage/PlayerPrefs.h"
#include "game/storage/PrefsCipher.h"
#include "platform/engine/DurableFile.h"
#include "PrefsTestSupport.h"

namespace {

using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;
using Utilities::PlayerPrefs;
namespace DurableFile = engine::DurableFile;

// Its text says which counter it belongs to, so a mix of two contents shows.
std::string Payload(int counter) {
  std::string payload;
  for (int i = 0; i < 200; ++i) payload += "{\"cell\": " + std::to_string(counter) + "; \\} ";
  return payload;
}

// Exit status of a child whose flush ran to its end without being stopped.
constexpr int kRanThrough = 3;

// Dies, as a killed process would, at the step with that index (counted over every step the
// file operations take from now on).
void DieAtStep(int stopAt) {
  DurableFile::SetStepHook([stopAt, step = 0](std::string_view, const std::string&) mutable {
    if (step++ == stopAt) ::_exit(0);
    return true;
  });
}

class PrefsCrashTest : public PrefsTest {
 protected:
  void TearDown() override {
    DurableFile::SetStepHook({});
    PrefsTest::TearDown();
  }

  void Store(int counter, bool enciphered) {
    PlayerPrefs::SetInt("counter", counter);
    PlayerPrefs::SetString("payload", Payload(counter));
    PlayerPrefs::EnableEncryption(enciphered);
  }

  // Runs `child` in a forked process and returns its exit status.
  template <class Child>
  int InChild(Child child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      Restart();
      child();
      ::_exit(kRanThrough);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What the next start reads: the counter, after checking that the content is whole.
  int ReadBack(const std::string& label) {
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("counter")) << label;
    const int counter = PlayerPrefs::GetInt("counter");
    EXPECT_EQ(PlayerPrefs::GetString("payload"), Payload(counter)) << label << ": torn content";
    EXPECT_EQ(PlayerPrefs::Entries().size(), 2u) << label;
    return counter;
  }

  // Some file other than a temporary one holds that counter, plain or enciphered.
  bool CompleteFileHolds(int counter) const {
    const std::string entry = "counter : " + std::to_string(counter) + " : System.Int32";
    const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey(CIPHER_TEXT, DEVICE_ID);
    for (const auto& file : std::filesystem::directory_iterator(folder_)) {
      if (file.path().extension() == ".tmp") continue;
      const std::string bytes = ReadBytes(file.path());
      const std::string text = Utilities::Decrypt(bytes, key).value_or(bytes);
      if (text.find(entry) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PrefsCrashTest, AKillAtAnyStepOfAFlushLeavesTheContentBeforeItOrTheNewOne) {
  struct Case {
    const char* label;
    bool wasEnciphered;
    bool enciphered;
    bool stalePlainBeside;  // a plain file an older build left beside the enciphered one
  };
  const Case cases[] = {
      {"plain to plain", false, false, false},
      {"enciphered to enciphered", true, true, false},
      {"plain to enciphered", false, true, false},
      {"enciphered to plain", true, false, false},
      {"enciphered with a stale plain file, to plain", true, false, true},
      {"enciphered with a stale plain file, to enciphered", true, true, true},
  };
  for (const Case& c : cases) {
    int stopAt = 0;
    for (bool stopped = true; stopped; ++stopAt) {
      for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry);
      if (c.stalePlainBeside) {
        Store(1, false);
        ASSERT_TRUE(PlayerPrefs::Flush());
        WriteBytes(folder_ / "stale", ReadBytes(PlainFile()));
      }
      Restart();
      Store(10, c.wasEnciphered);
      ASSERT_TRUE(PlayerPrefs::Flush());
      if (c.stalePlainBeside) std::filesystem::rename(folder_ / "stale", PlainFile());

      const int status = InChild([&] {
        DieAtStep(stopAt);
        Store(PlayerPrefs::GetInt("counter") + 1, c.enciphered);
        PlayerPrefs::Flush();
      });
      stopped = status == 0;
      ASSERT_TRUE(stopped || status == kRanThrough) << c.label;
      const std::string label = std::string(c.label) + ", stopped before step " + std::to_string(stopAt);
      const bool newContentOnDisk = CompleteFileHolds(11);
      const int counter = ReadBack(label);
      EXPECT_TRUE(counter == 10 || counter == 11) << label << ": read " << counter;
      if (newContentOnDisk) {
        EXPECT_EQ(counter, 11) << label << ": the new content is on disk, yet an older file won";
      }
      if (!stopped) {
        EXPECT_EQ(counter, 11) << label;
      }

      // The next start plays on from there: what it flushes is what the one after reads.
      Restart();
      Store(counter + 100, false);
      ASSERT_TRUE(PlayerPrefs::Flush()) << label;
      EXPECT_EQ(ReadBack(label + ", then flushed again"), counter + 100);
      EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"PlayerPrefs.txt"}) << label;
    }
    EXPECT_GE(stopAt, 8) << c.label << ": a flush takes more steps than that";
  }
}

// Many flushes in a row, in one mode or switching, each child dying at a seeded random step.
TEST_F(PrefsCrashTest, RandomKillsInEitherModeAndWhenSwitchingNeverGoBack) {
  enum class Modes { Plain, Enciphered, Alternating };
  for (const Modes modes : {Modes::Plain, Modes::Enciphered, Modes::Alternating}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry);
    Restart();
    Store(0, false);
    ASSERT_TRUE(PlayerPrefs::Flush());
    std::mt19937 random(99);
    int lastCounter = 0;
    for (int kill = 0; kill < 40; ++kill) {
      const int stopAt = static_cast<int>(random() % 60);
      const int status = InChild([&] {
        DieAtStep(stopAt);
        while (true) {
          const int counter = PlayerPrefs::GetInt("counter") + 1;
          const bool enciphered = modes == Modes::Enciphered || (modes == Modes::Alternating && counter % 2 == 1);
          Store(counter, enciphered);
          PlayerPrefs::Flush();
        }
      });
      ASSERT_EQ(status, 0) << "the child only stops at its step";
      const int counter = ReadBack("kill " + std::to_string(kill));
      EXPECT_GE(counter, lastCounter) << "kill " << kill << ": content went back";
      lastCounter = counter;
    }
    EXPECT_GE(lastCounter, 40) << "the children flushed too little for the test to mean anything";
  }
}

TEST_F(PrefsCrashTest, AFlushThatCannotWriteItsContentLeavesBothFilesAsTheyWere) {
  const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey(CIPHER_TEXT, DEVICE_ID);
  const std::string secure = Utilities::Encrypt("BEST : 2 : System.Int32", key);
  const std::string plain = "BEST : 1 : System.Int32";
  for (const char* failing : {"open", "write", "sync", "close", "rename"}) {
    WriteBytes(SecureFile(), secure);
    WriteBytes(PlainFile(), plain);
    Restart();
    logs_.clear();
    PlayerPrefs::SetInt("BEST", 3);
    DurableFile::SetStepHook([failing](std::string_view step, const std::string&) { return step != failing; });
    EXPECT_FALSE(PlayerPrefs::Flush()) << failing;
    DurableFile::SetStepHook({});
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "PlayerPrefs::Flush() opening file for writing failed: " + PlainFile().string()))
        << failing;
    EXPECT_EQ(ReadBytes(SecureFile()), secure) << failing;
    EXPECT_EQ(ReadBytes(PlainFile()), plain) << failing;
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"AdvancedPlayerPrefs.txt", "PlayerPrefs.txt"}))
        << failing << ": no leftovers";
    EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 3) << failing << ": the value stays in memory";
    ASSERT_TRUE(PlayerPrefs::Flush()) << failing;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 3) << failing;
  }
}

TEST_F(PrefsCrashTest, OnceItsContentIsWrittenAFlushKeepsItEvenIfTheTidyingUpFails) {
  WriteBytes(SecureFile(), Utilities::Encrypt("BEST : 2 : System.Int32", Utilities::BuildCipherKey(CIPHER_TEXT, DEVICE_ID)));
  PlayerPrefs::SetInt("BEST", 3);
  int renames = 0;
  DurableFile::SetStepHook([&](std::string_view step, const std::string&) {
    if (step == "remove") return false;
    return step != "rename" || ++renames == 1;
  });
  EXPECT_TRUE(PlayerPrefs::Flush());
  DurableFile::SetStepHook({});
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 3);
  PlayerPrefs::SetInt("BEST", 4);
  ASSERT_TRUE(PlayerPrefs::Flush());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 4);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"PlayerPrefs.txt"}) << "the next flush tidied up";
}

}  // namespace
