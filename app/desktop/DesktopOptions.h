#pragma once
// The command line of the desktop game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DesktopOptions {
  std::optional<int> variant;  // unset: the game opens in the menu
  std::string dataDir;  // empty: the user's data folder
  int windowWidth = 450;
  int windowHeight = 800;
  std::string screenshotPath;  // with screenshotAfter: write that frame, then quit
  double screenshotAfter = 0;
  std::uint32_t seed = 0;
  bool fixedStep = false;
  bool developerKeys = false;  // the play scene's authoring keys T, X and P answer
  std::string server;  // the leaderboard server ("http://host:port"); empty: the build setting
  std::string statsPath;  // the run's frame figures as JSON, written when the game ends
};

extern const char* const kDesktopUsage;

// Nothing and a message when the arguments are malformed.
std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& arguments, std::string& error);
