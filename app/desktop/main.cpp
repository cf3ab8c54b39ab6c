// The desktop game in a window: it opens in the menu, or in the play scene of a variant given on
// the command line.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "DesktopOptions.h"
#include "platform/backend/sdl/SdlApp.h"
#include "platform/services/LeaderboardAccount.h"
#include "scenes/FirstScene.h"

int main(int argc, char** argv) {
  // Taken before anything else so that argument parsing and window creation count towards the
  // start-up time.
  const auto programStart = std::chrono::steady_clock::now();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Help is recognised only as the first argument; the option parser does not know it.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << kDesktopUsage << "\n";
    return 0;
  }
  std::string error;
  auto options = ParseDesktopOptions(arguments, error);
  if (!options) {
    std::cerr << "vantor: " << error << "\n" << kDesktopUsage << "\n";
    // Status 2 means a malformed command line, while 1 below means the app could not start.
    return 2;
  }

  sdl::SdlAppOptions appOptions;
  appOptions.windowWidth = options->windowWidth;
  appOptions.windowHeight = options->windowHeight;
  appOptions.dataPath = VANTOR_DEFAULT_DATA_DIR;
  appOptions.persistentDataPath = options->dataDir;
  appOptions.randomSeed = options->seed;
  appOptions.fixedStep = options->fixedStep;
  appOptions.developerKeys = options->developerKeys;
  appOptions.programStart = programStart;
  // Frame figures are kept only when a file was named to receive them at the end.
  appOptions.keepFrameStats = !options->statsPath.empty();
  sdl::SdlApp app(appOptions);
  if (!app.ok()) {
    std::cerr << "vantor: " << app.error() << "\n";
    return 1;
  }
  // Has to be arranged before Run, which does not return until the game ends.
  if (!options->screenshotPath.empty()) app.CaptureAndQuitAt(options->screenshotPath, options->screenshotAfter);

  // Set before the first scene opens, so the scene's code finds the address already in place.
  services::LeaderboardAccount::serverAddress = options->server;
  OpenFirstScene(options->variant);
  app.Run();

  if (!options->statsPath.empty()) std::ofstream(options->statsPath) << app.stats().ToJson() << "\n";
  return 0;
}
