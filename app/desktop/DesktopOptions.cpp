/*
 * Turns the desktop game's argument list into a DesktopOptions, or into nothing plus an error text
 * for the caller to print above the usage. The loop takes valueless flags first, then pairs a name
 * with the argument after it and checks the value with the strict parsers below. Rules that span
 * two options are checked after the loop, so their order on the command line does not matter.
 */
#include "DesktopOptions.h"

#include <charconv>
#include <cstdlib>

const char* const kDesktopUsage =
    "usage: vantor [--variant 8|9|10|11] [--data-dir DIR] [--window WxH] [--screenshot FILE --after SECONDS]\n"
    "              [--seed N] [--fixed-step] [--stats FILE] [--developer-keys] [--server URL]\n"
    "  --variant     open the play scene of that variant instead of the menu\n"
    "  --data-dir    folder for preferences and saved games (default: the user's data folder)\n"
    "  --screenshot  write the frame drawn after SECONDS as a PNG file, then quit\n"
    "  --seed        seed of the game's random numbers (default: random)\n"
    "  --fixed-step  advance exactly 1/60 s a frame and do not wait for the clock (reproducible runs)\n"
    "  --server      the leaderboard server, http://HOST:PORT (default: the build's setting)\n"
    "  --stats       write the run's frame times, start-up time and peak memory as JSON at exit\n"
    "  --developer-keys  with a finger down, T writes the game as help_start_3.json into the data-dir,\n"
    "                X opens the game-over panel and P the tip";

namespace {
// Succeeds only if the whole text is one number that fits T: "12a" leaves a rest, and an empty
// text or an overflow reports a failure. For an unsigned T such as the seed, a minus sign fails
// too.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [rest, failure] = std::from_chars(text.data(), end, value);
  return failure == std::errc() && rest == end;
}

bool ParseSeconds(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // strtod reads nothing from an empty text and would seem to have reached its end, hence the
  // separate test. NaN fails the comparison with 0.
  return !text.empty() && end == text.c_str() + text.size() && value >= 0;
}

// Splits at the first 'x', so "450x800" gives 450 and 800, while "450x800x2" fails because "800x2"
// is no number. The width may be written even when the height fails; the caller then drops the
// options.
bool ParseWindow(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width > 0 && height > 0;
}
}  // namespace

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& arguments, std::string& error) {
  DesktopOptions options;
  bool hasAfter = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Handled before the test for a following value, so these flags may come last.
    if (argument == "--fixed-step" || argument == "--developer-keys") {
      (argument == "--fixed-step" ? options.fixedStep : options.developerKeys) = true;
      continue;
    }
    if (i + 1 >= arguments.size()) {
      error = argument.rfind("--", 0) == 0 ? argument + " needs a value" : "unknown argument " + argument;
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    bool valid = true;
    if (argument == "--variant") {
      int variant = 0;
      valid = ParseNumber(value, variant) && variant >= 8 && variant <= 11;
      options.variant = variant;
    }
    else if (argument == "--data-dir")
      options.dataDir = value;
    else if (argument == "--window")
      valid = ParseWindow(value, options.windowWidth, options.windowHeight);
    else if (argument == "--screenshot")
      options.screenshotPath = value;
    else if (argument == "--after")
      valid = hasAfter = ParseSeconds(value, options.screenshotAfter);
    else if (argument == "--seed")
      valid = ParseNumber(value, options.seed);
    else if (argument == "--stats")
      options.statsPath = value;
    else if (argument == "--server") {
      valid = value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0;
      options.server = value;
      while (!options.server.empty() && options.server.back() == '/') options.server.pop_back();
    }
    else {
      error = "unknown argument " + argument;
      return std::nullopt;
    }
    if (!valid) {
      error = "bad value for " + argument + ": " + value;
      return std::nullopt;
    }
  }
  // Fails when exactly one of the two was given. A flag records --after because 0 is both its
  // default and a valid time.
  if (options.screenshotPath.empty() != !hasAfter) {
    error = "--screenshot and --after go together";
    return std::nullopt;
  }
  return options;
}
