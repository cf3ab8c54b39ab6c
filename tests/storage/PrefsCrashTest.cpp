// A process killed at any moment while it flushes must leave a store that reads as the last
// content written or the one before, never empty or torn.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <thread>

#include "game/storage/PlayerPrefs.h"
#include "PrefsTestSupport.h"

namespace {

using prefs_test::PrefsTest;
using Utilities::PlayerPrefs;

// Large enough that a kill often lands inside a write; its text says which counter it belongs to.
std::string Payload(int counter) {
  std::string payload;
  for (int i = 0; i < 2000; ++i) payload += "{\"cell\": " + std::to_string(counter) + "; \\} ";
  return payload;
}

// Alternates the plain and the enciphered file, so that the removal of the other file is
// interrupted too.
[[noreturn]] void FlushForever() {
  while (true) {
    const int counter = PlayerPrefs::GetInt("counter") + 1;
    PlayerPrefs::SetInt("counter", counter);
    PlayerPrefs::SetString("payload", Payload(counter));
    PlayerPrefs::EnableEncryption(counter % 2 == 1);
    PlayerPrefs::Flush();
  }
}

TEST_F(PrefsTest, KillDuringFlushLeavesOldOrNewContent) {
  PlayerPrefs::SetInt("counter", 0);
  PlayerPrefs::SetString("payload", Payload(0));
  ASSERT_TRUE(PlayerPrefs::Flush());

  std::mt19937 random(99);
  int lastCounter = 0;
  int round = 0;
  // Bounded by rounds, not by the clock: a loaded machine only makes the test slower.
  constexpr int MAX_ROUNDS = 2000;
  for (; (round < 40 || lastCounter < 40) && round < MAX_ROUNDS; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Restart();
      FlushForever();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 40000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child only stops when killed";

    Restart();
    ASSERT_TRUE(PlayerPrefs::HasKey("counter")) << "round " << round;
    const int counter = PlayerPrefs::GetInt("counter");
    EXPECT_GE(counter, lastCounter) << "round " << round << ": content went back";
    EXPECT_EQ(PlayerPrefs::GetString("payload"), Payload(counter)) << "round " << round << ": torn content";
    EXPECT_EQ(PlayerPrefs::Entries().size(), 2u) << "round " << round;
    lastCounter = counter;
  }
  EXPECT_GE(round, 40);
  EXPECT_GE(lastCounter, 40) << "the children flushed too little for the test to mean anything";
  std::printf("%d kills, %d flushes survived\n", round, lastCounter);
}

}  // namespace
