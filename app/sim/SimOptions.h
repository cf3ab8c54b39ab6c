#pragma once
// The command line of vantor-sim: where the persistent data lives, the seed of every random
// draw, the device identifier, the variant to open and what to run (a script file, standard
// input, or the bot for a number of games). Parsing never exits; the caller prints the error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
  std::string dataDir;                  // empty: a fresh temporary folder
  std::uint32_t seed = 1;
  std::optional<std::string> deviceId;  // unset: the engine's stored identifier
  int variant = 8;                      // the play scene opened, as if chosen in the menu
  bool fromMenu = false;                // open the menu scene instead, as the app does
  bool skipTutorial = false;
  bool developerKeys = false;           // the play scene's authoring keys T, X and P answer
  std::string scriptPath;               // empty or "-": standard input
  std::optional<int> autoplayGames;
  std::optional<long long> monkeySteps;  // random steps with the invariants checked after each
  bool adsReady = true;    // the advertisement toolkit has advertisements to show
  bool botAccepts = false;  // the bot takes the second chance instead of declining it
  std::string server;                   // the leaderboard server's address; empty: none
  float serverTimeoutSeconds = 10;
};

struct ParsedOptions {
  std::optional<SimOptions> options;
  std::string error;  // set when options is empty
};

ParsedOptions ParseSimOptions(const std::vector<std::string>& arguments);

extern const char* const SIM_USAGE;

}  // namespace sim
