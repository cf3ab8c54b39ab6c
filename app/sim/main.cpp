// vantor-sim: runs the game with no display on a virtual clock, driven by a script of player
// actions (from a file or standard input) or by a bot that plays whole games, and prints what
// a tester needs as JSON lines. See SimOptions.h for the command line and ScriptCommand.h for
// the script's commands.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/sim/AutoPlayer.h"
#include "app/sim/Monkey.h"
#include "app/sim/ScriptRunner.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"

namespace {

// Made when missing; empty when the folder can hold the game's files, else why not.
std::string DataDirProblem(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return error.message();
  if (!std::filesystem::is_directory(folder, error)) return "not a folder";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const sim::ParsedOptions parsed = sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "vantor-sim: " << parsed.error << "\n";
    return 2;
  }
  const sim::SimOptions& options = *parsed.options;
  std::ifstream file;
  if (!options.autoplayGames && !options.scriptPath.empty() && options.scriptPath != "-") {
    file.open(options.scriptPath);
    if (!file) {
      std::cerr << "vantor-sim: cannot read " << options.scriptPath << "\n";
      return 2;
    }
  }
  if (const std::string problem = DataDirProblem(options.dataDir); !problem.empty()) {
    std::cerr << "vantor-sim: cannot use --data-dir " << options.dataDir << ": " << problem << "\n";
    return 2;
  }
  sim::SimSession session(options);
  if (options.autoplayGames) return sim::AutoPlayer(session, options.botAccepts).Play(*options.autoplayGames, std::cout) ? 0 : 1;
  if (options.monkeySteps) return sim::Monkey(session, options.seed).Run(*options.monkeySteps, std::cout) ? 0 : 1;
  return sim::RunScript(session, file.is_open() ? static_cast<std::istream&>(file) : std::cin, std::cout, std::cerr);
}
