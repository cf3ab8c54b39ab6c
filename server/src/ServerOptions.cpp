/*
 * Reads the arguments once from left to right into a ServerOptions that starts from its defaults,
 * and stops at the first problem. Each early exit fills the message and returns nothing, so
 * half-read options never reach the caller. Repeating an option overwrites its earlier value,
 * except for the board list, which grows.
 */
#include "server/src/ServerOptions.h"

#include <charconv>

#include "server/src/Validation.h"

namespace leaderboard {

namespace {

// The whole text must be one number: for "80x" the parse stops at the x, so end falls short and
// the text is refused. A leading space or plus sign is refused too. On failure out keeps its old
// value.
bool ParseInt(const std::string& text, int min, int max, int& out) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

std::string ServerUsage() {
  return "usage: vantor-leaderboard [--listen HOST] [--port N] [--store sqlite:PATH|redis://HOST:PORT[,HOST:PORT]...]\n"
         "                          [--threads N] [--reuse-port] [--global-board ID]...\n"
         "                          [--rate-address N] [--rate-token N] [--rate-register N]\n"
         "  --rate-address, --rate-token: requests a minute per client address and per player (0: no limit)\n"
         "  --rate-register: new players an hour per client address (0: no limit)\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& message) {
  ServerOptions options;
  bool globalBoardGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      message = ServerUsage();
      return std::nullopt;
    }
    if (flag == "--reuse-port") {
      options.reusePort = true;
      continue;
    }
    // From here on a flag takes a value, so a new flag without one has to be handled above this
    // check.
    if (i + 1 >= args.size()) {
      message = flag + " needs a value\n" + ServerUsage();
      return std::nullopt;
    }
    // Moving i here makes the loop skip the value, which is taken as it stands even if it starts
    // with dashes.
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--listen") {
      options.host = value;
    } else if (flag == "--port") {
      ok = ParseInt(value, 0, 65535, options.port);
    } else if (flag == "--store") {
      options.store = value;
    } else if (flag == "--threads") {
      ok = ParseInt(value, 1, 4096, options.threads);
    } else if (flag == "--global-board") {
      ok = IsBoardId(value);
      // The first board given drops whatever the settings held by default; later ones add to the
      // list. A bad id is pushed as well, but the options are then discarded below.
      if (!globalBoardGiven) options.api.globalBoards.clear();
      globalBoardGiven = true;
      options.api.globalBoards.push_back(value);
    } else if (flag == "--rate-address") {
      ok = ParseInt(value, 0, 1000000000, options.api.requestsPerMinutePerAddress);
    } else if (flag == "--rate-token") {
      ok = ParseInt(value, 0, 1000000000, options.api.requestsPerMinutePerToken);
    } else if (flag == "--rate-register") {
      ok = ParseInt(value, 0, 1000000000, options.api.registrationsPerHourPerAddress);
    } else {
      message = "unknown option " + flag + "\n" + ServerUsage();
      return std::nullopt;
    }
    if (!ok) {
      message = "bad value for " + flag + ": " + value + "\n";
      return std::nullopt;
    }
  }
  if (!globalBoardGiven) options.api.globalBoards = {"leaderboard_block_vantor_best"};
  return options;
}

}  // namespace leaderboard
