/*
 * Turns the command-line words into one options record or one error message. The loop walks the
 * words once: options that need a value take the next word and check it in their own branch, flags
 * set a field, and a remaining word is the script path. Rules that join several options are tested
 * after the loop, so the order of the arguments does not matter to them. The options reach the
 * result only when the checks have passed.
 */
#include "app/sim/SimOptions.h"

#include "app/sim/ScriptCommand.h"

namespace sim {

const char* const SIM_USAGE =
    "usage: vantor-sim [--data-dir DIR] [--seed N] [--device-id ID] [--variant 8|9|10|11 | --from-menu] [--skip-tutorial] "
    "[--ads ready|none] [--bot-accepts] [--developer-keys] [--server URL] [--server-timeout SECONDS] "
    "[SCRIPT | --autoplay N | --monkey STEPS]";

ParsedOptions ParseSimOptions(const std::vector<std::string>& arguments) {
  SimOptions options;
  ParsedOptions result;
  auto fail = [&](const std::string& message) {
    result.error = message;
    return result;
  };
  // options.variant alone cannot tell a chosen variant from the default, and the check against
  // --from-menu needs to know.
  bool variantGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Taking the value moves i past it, so the loop does not read it again as an argument. The
    // next word is taken whatever it looks like: "--data-dir --seed" sets the directory to
    // "--seed".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    // A name listed here needs its own branch below; the last else takes whatever is left as
    // --autoplay.
    if (argument == "--data-dir" || argument == "--seed" || argument == "--device-id" || argument == "--variant" ||
        argument == "--autoplay" || argument == "--monkey" || argument == "--ads" || argument == "--server" ||
        argument == "--server-timeout") {
      auto text = value();
      if (!text) return fail(argument + " needs a value");
      if (argument == "--data-dir") {
        options.dataDir = *text;
      } else if (argument == "--ads") {
        if (*text != "ready" && *text != "none") return fail("--ads needs ready or none");
        options.adsReady = *text == "ready";
      } else if (argument == "--device-id") {
        options.deviceId = *text;
      } else if (argument == "--server") {
        // rfind with position 0 can match only at the start, so it works as a prefix test.
        if (text->rfind("http://", 0) != 0 && text->rfind("https://", 0) != 0)
          return fail("--server needs an http:// or https:// address");
        options.server = *text;
        while (!options.server.empty() && options.server.back() == '/') options.server.pop_back();
      } else if (argument == "--server-timeout") {
        auto seconds = ParseNumber(*text);
        if (!seconds || *seconds <= 0 || *seconds > 120) return fail("--server-timeout needs seconds from 0 to 120");
        options.serverTimeoutSeconds = *seconds;
      } else if (argument == "--seed") {
        auto seed = ParseInteger(*text);
        // The upper bound is the largest 32-bit unsigned value, so the cast below loses nothing.
        if (!seed || *seed < 0 || *seed > 0xFFFFFFFFll) return fail("--seed needs an integer from 0 to 4294967295");
        options.seed = static_cast<std::uint32_t>(*seed);
      } else if (argument == "--variant") {
        auto variant = ParseInteger(*text);
        if (!variant || *variant < 8 || *variant > 11) return fail("--variant needs 8, 9, 10 or 11");
        options.variant = static_cast<int>(*variant);
        variantGiven = true;
      } else if (argument == "--monkey") {
        auto steps = ParseInteger(*text);
        if (!steps || *steps < 1 || *steps > 1000000000) return fail("--monkey needs a number of steps from 1 to 1000000000");
        options.monkeySteps = *steps;
      } else {
        auto games = ParseInteger(*text);
        if (!games || *games < 1 || *games > 1000000) return fail("--autoplay needs a number of games >= 1");
        options.autoplayGames = static_cast<int>(*games);
      }
    } else if (argument == "--from-menu") {
      options.fromMenu = true;
    } else if (argument == "--skip-tutorial") {
      options.skipTutorial = true;
    } else if (argument == "--bot-accepts") {
      options.botAccepts = true;
    } else if (argument == "--developer-keys") {
      options.developerKeys = true;
    } else if (argument == "--help" || argument == "-h") {
      // Help leaves through the error path too: the usage text is returned as the message and no
      // options are set.
      return fail(SIM_USAGE);
    } else if (argument.size() > 1 && argument.rfind("--", 0) == 0) {
      return fail("unknown option " + argument);
    } else if (options.scriptPath.empty()) {
      options.scriptPath = argument;
    } else {
      return fail("only one script may be given");
    }
  }
  // Counts below 1 are refused above, so a given --autoplay or --monkey adds 1 here.
  if ((options.autoplayGames ? 1 : 0) + (options.monkeySteps ? 1 : 0) + (options.scriptPath.empty() ? 0 : 1) > 1)
    return fail("give one of a script, --autoplay and --monkey");
  if (options.fromMenu && variantGiven) return fail("give --variant or --from-menu, not both");
  result.options = options;
  return result;
}

}  // namespace sim
