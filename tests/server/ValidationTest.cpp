// The checks the server makes before anything reaches a store, its rate limiter and the logins
// it remembers.
#include <gtest/gtest.h>

#include "server/src/LoginCache.h"
#include "server/src/RateLimiter.h"
#include "server/src/Validation.h"

namespace leaderboard {
namespace {

// One row of the name table: an empty clean means that the name must be refused, and label
// identifies the row when it fails.
struct NameCase {
  const char* label;
  std::string raw;
  std::optional<std::string> clean;
};

TEST(ValidationTest, NamesAreTrimmedValidUtf8OfThreeToSixteenPrintableCharacters) {
  const NameCase cases[] = {
      {"plain", "Ada", "Ada"},
      {"trimmed", "   Ada Lovelace  ", "Ada Lovelace"},
      {"16 characters", "abcdefghijklmnop", "abcdefghijklmnop"},
      {"17 characters", "abcdefghijklmnopq", std::nullopt},
      {"2 characters", "ab", std::nullopt},
      {"2 after trimming", "  ab  ", std::nullopt},
      {"3 two-byte characters count as 3", "\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"16 four-byte characters", std::string(16 * 4, '\0'), std::nullopt},  // filled below
      {"tab", "ab\tc", std::nullopt},
      {"DEL", "ab\x7f" "c", std::nullopt},
      {"C1 control", "ab\xc2\x85" "c", std::nullopt},
      {"line separator", "ab\xe2\x80\xa8" "c", std::nullopt},
      {"stray continuation byte", "ab\x80" "c", std::nullopt},
      {"truncated sequence", "abc\xe2\x82", std::nullopt},
      {"overlong slash", "ab\xc0\xaf" "c", std::nullopt},
      {"surrogate", "ab\xed\xa0\x80" "c", std::nullopt},
      {"above U+10FFFF", "ab\xf4\x90\x80\x80", std::nullopt},
      {"NUL inside", std::string("ab\0c", 4), std::nullopt},
  };
  // Each row is copied because the table is const and one row gets its text inside the loop.
  for (NameCase c : cases) {
    if (std::string(c.label) == "16 four-byte characters") {
      c.raw.clear();
      // Sixteen times four bytes is 64 bytes but 16 characters, so a limit counted in bytes would
      // refuse this name.
      for (int i = 0; i < 16; ++i) c.raw += "\xf0\x9f\x98\x80";
      c.clean = c.raw;
    }
    EXPECT_EQ(CleanName(c.raw), c.clean) << c.label;
  }
}

// Both limits are inclusive. The type counts as well as the value: 1.0 and 1e3 are whole numbers,
// but the parser makes them floating point, so they are refused.
TEST(ValidationTest, ScoresAreNonNegativeIntegersUpToTheBoardsLimit) {
  using nlohmann::json;
  EXPECT_EQ(ScoreIn(json::parse("0"), kMaxVariantScore), 0);
  EXPECT_EQ(ScoreIn(json::parse("2147483647"), kMaxVariantScore), 2147483647);
  EXPECT_EQ(ScoreIn(json::parse("2147483648"), kMaxVariantScore), std::nullopt);
  EXPECT_EQ(ScoreIn(json::parse("9007199254740992"), kMaxGlobalScore), 9007199254740992);
  // One above the limit. Converted to double this would round to 9007199254740992 and pass, so the
  // check has to stay in integers.
  EXPECT_EQ(ScoreIn(json::parse("9007199254740993"), kMaxGlobalScore), std::nullopt);
  // The largest unsigned 64-bit value, which would turn into -1 if it were cast to a signed one.
  EXPECT_EQ(ScoreIn(json::parse("18446744073709551615"), kMaxGlobalScore), std::nullopt);
  for (const char* text : {"-1", "1.0", "1e3", "\"5\"", "true", "null", "[5]"})
    EXPECT_EQ(ScoreIn(json::parse(text), kMaxGlobalScore), std::nullopt) << text;
}

TEST(RateLimiterTest, ABucketRefillsAtItsRateAndKeysDoNotShareIt) {
  using namespace std::chrono;
  RateLimiter limiter(3, seconds(60));
  // Time is an argument of Allow, so the test moves the clock by hand and never sleeps.
  RateLimiter::Clock::time_point start{};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", start));
  EXPECT_FALSE(limiter.Allow("a", start));
  EXPECT_TRUE(limiter.Allow("b", start));
  // After 19 s the bucket holds 0.95 of a token. The refused call costs nothing, so the token is
  // whole at 20 s; once that is spent, 21 s finds only 0.05.
  EXPECT_FALSE(limiter.Allow("a", start + seconds(19)));  // 3 a minute: one back every 20 s
  EXPECT_TRUE(limiter.Allow("a", start + seconds(20)));
  EXPECT_FALSE(limiter.Allow("a", start + seconds(21)));
  // A long pause refills the bucket only up to its size.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", start + hours(5)));
  EXPECT_FALSE(limiter.Allow("a", start + hours(5)));
}

TEST(RateLimiterTest, AFloodOfNewKeysForgetsIdleOnesInsteadOfGrowingWithoutBound) {
  using namespace std::chrono;
  RateLimiter limiter(2, seconds(60), 16 * 4);  // 4 keys a shard
  RateLimiter::Clock::time_point start{};
  // These two calls empty the bucket. One second later it holds 2/60 of a token, whereas a
  // forgotten key would start full and be allowed, so the last check tells the two apart.
  EXPECT_TRUE(limiter.Allow("busy", start));
  EXPECT_TRUE(limiter.Allow("busy", start));
  for (int i = 0; i < 10000; ++i) limiter.Allow("flood" + std::to_string(i), start + seconds(1));
  // The busy key is still short of tokens: it was not full, so it was kept.
  EXPECT_FALSE(limiter.Allow("busy", start + seconds(1)));
}

// A login may be forgotten but must never return another player's id. The lower bound on kept
// stops a cache that remembers nothing from passing, and the upper bound is its capacity of 64.
TEST(LoginCacheTest, AFloodOfLoginsKeepsItBoundedAndNeverMixesPlayersUp) {
  LoginCache cache(16 * 4);  // 4 logins a shard
  for (int i = 0; i < 10000; ++i) cache.Remember("token" + std::to_string(i), "player" + std::to_string(i));
  int kept = 0;
  for (int i = 0; i < 10000; ++i) {
    std::optional<std::string> id = cache.PlayerId("token" + std::to_string(i));
    if (!id) continue;
    ++kept;
    EXPECT_EQ(*id, "player" + std::to_string(i));
  }
  EXPECT_GT(kept, 0);
  EXPECT_LE(kept, 16 * 4);
  EXPECT_EQ(cache.PlayerId("never seen"), std::nullopt);
}

}  // namespace
}  // namespace leaderboard
