#pragma once
// The command line of vantor-leaderboard.

#include <optional>
#include <string>
#include <vector>

#include "server/src/LeaderboardApi.h"

namespace leaderboard {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8475;  // 0 picks a free port; the chosen one is printed
  std::string store = "sqlite:leaderboard.db";
  int threads = 4;  // event loops
  bool reusePort = false;
  ApiSettings api;
};

// Parses argv; on a bad or --help command line returns nothing and fills `message`.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& message);
std::string ServerUsage();

}  // namespace leaderboard
