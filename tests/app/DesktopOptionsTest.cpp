// The desktop game's command line: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include "DesktopOptions.h"

namespace {

// Callers that need only the result can leave out the error. When a string is given it is
// overwritten on success too, so it holds the message of this parse alone.
std::optional<DesktopOptions> Parse(std::vector<std::string> arguments, std::string* error = nullptr) {
  std::string message;
  auto options = ParseDesktopOptions(arguments, message);
  if (error) *error = message;
  return options;
}

TEST(DesktopOptions, DefaultsToTheMenuInAPortraitWindow) {
  auto options = Parse({});
  // A refusal ends the test here, before the empty optional would be dereferenced.
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->variant) << "the game opens in the menu";
  EXPECT_EQ(options->windowWidth, 450);
  EXPECT_EQ(options->windowHeight, 800);
  EXPECT_TRUE(options->dataDir.empty());
  EXPECT_TRUE(options->screenshotPath.empty());
  EXPECT_FALSE(options->fixedStep);
}

TEST(DesktopOptions, ReadsEveryOption) {
  auto options = Parse({"--variant", "11", "--data-dir", "/tmp/d", "--window", "360x780", "--screenshot", "a.png",
                        "--after", "2.5", "--seed", "42", "--fixed-step", "--stats", "s.json",
                        "--server", "http://127.0.0.1:8475/"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->variant, std::optional<int>(11));
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_EQ(options->windowWidth, 360);
  EXPECT_EQ(options->windowHeight, 780);
  EXPECT_EQ(options->screenshotPath, "a.png");
  EXPECT_DOUBLE_EQ(options->screenshotAfter, 2.5);
  EXPECT_EQ(options->seed, 42u);
  EXPECT_TRUE(options->fixedStep);
  EXPECT_EQ(options->statsPath, "s.json");
  // The address was given with a final slash and is kept without it.
  EXPECT_EQ(options->server, "http://127.0.0.1:8475");
}

TEST(DesktopOptions, RefusesMalformedArguments) {
  // Variants 7 and 12 lie just outside 8 to 11, and 8x has text after its number. A window needs
  // both sides, each above zero. A screenshot and its time are accepted only together, and the
  // time must be a number that is not negative. The rest lack a value, are unknown, or give a
  // server without its scheme.
  const std::vector<std::vector<std::string>> refused = {
      {"--variant", "7"},     {"--variant", "12"},      {"--variant", "8x"},       {"--window", "450"},
      {"--window", "0x800"},  {"--window", "450x-1"},   {"--after", "2"},          {"--screenshot", "a.png"},
      {"--screenshot", "a.png", "--after", "soon"},     {"--after", "-1", "--screenshot", "a.png"},
      {"--seed"},             {"--frobnicate", "1"},    {"stray"},                 {"--server", "127.0.0.1:8475"},
  };
  for (const auto& arguments : refused) {
    // A new string for each case, so an earlier message cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(Parse(arguments, &error)) << ::testing::PrintToString(arguments);
    EXPECT_FALSE(error.empty()) << ::testing::PrintToString(arguments);
  }
}

}  // namespace
