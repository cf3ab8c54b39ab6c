// The desktop program run from outside, as a player or a script would run it: reproducible
// screenshots of a game in progress at three screen shapes and of the menu, the tutorial and a
// tip at two, against the reference pictures; play without a sound device or a writable data
// folder; and under a virtual X display the first tutorial step and a piece dragged with the
// real mouse, and a window resized through many shapes.
//
// To take new reference pictures: tests/app/update-references.sh (see the README).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "game/storage/PlayerPrefs.h"
#include "platform/backend/common/TemporaryFolder.h"
#include "platform/engine/Json.h"

namespace {

namespace fs = std::filesystem;

// The store's keys for the classic variant's saved game and the tutorial counter.
constexpr const char* kSavedGameKey = "MapData0808";
constexpr const char* kTutorialKey = "BlockVantorblock_vantor_help";
constexpr int kTutorialDone = 4;
constexpr const char* kTipKeys[] = {"BlockVantorblock_tip_time", "BlockVantorblock_tip_boomb"};

constexpr const char* kHeadless = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
constexpr const char* kXvfb = "xvfb-run -a -s '-screen 0 1080x1920x24'";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Finished {
  int status = -1;
  std::string log;  // stdout and stderr
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Uint8> rgba;
  bool ok() const { return width > 0; }
};

Picture LoadPicture(const std::string& path) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return picture;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    picture.rgba.insert(picture.rgba.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return picture;
}

// The share of pixels whose colour differs by more than `tolerance` in some channel.
double DifferingShare(const Picture& a, const Picture& b, int tolerance) {
  size_t differing = 0;
  for (size_t p = 0; p < a.rgba.size(); p += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(a.rgba[p + c] - b.rgba[p + c]) > tolerance) {
        ++differing;
        break;
      }
  return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

// How many distinct colours a coarse grid of the picture shows: a blank or one-colour frame has 1.
size_t ColoursSeen(const Picture& picture) {
  std::set<Uint32> colours;
  for (int y = 0; y < picture.height; y += std::max(1, picture.height / 40))
    for (int x = 0; x < picture.width; x += std::max(1, picture.width / 40)) {
      const Uint8* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
      colours.insert(Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2]);
    }
  return colours.size();
}

class DesktopRun : public ::testing::Test {
 protected:
  std::string DataDir() const { return folder_.path() + "/data"; }
  std::string Output(const std::string& name) const { return folder_.path() + "/" + name; }

  // A player past the tutorial, with the given saved game (a fixture file) or none.
  void PrepareGame(const std::string& savedGameFixture, const std::string& savedGameKey = kSavedGameKey) {
    fs::create_directories(DataDir());
    Utilities::PlayerPrefs::Configure({DataDir(), std::string("test-device")});
    Utilities::PlayerPrefs::SetInt(kTutorialKey, kTutorialDone);
    if (!savedGameFixture.empty())
      Utilities::PlayerPrefs::SetString(savedGameKey, ReadFile(VANTOR_APP_FIXTURES_DIR "/" + savedGameFixture));
    ASSERT_TRUE(Utilities::PlayerPrefs::Flush());
  }

  // The player has read the timed and the bomb variants' tips, so neither opens over the game.
  void MarkTipsSeen() {
    Utilities::PlayerPrefs::Configure({DataDir(), std::string("test-device")});
    for (const char* tip : kTipKeys) Utilities::PlayerPrefs::SetBool(tip, true);
    ASSERT_TRUE(Utilities::PlayerPrefs::Flush());
  }

  // A fresh install: an empty data folder.
  void PrepareNewPlayer() { fs::create_directories(DataDir()); }

  std::string SavedGame() {
    Utilities::PlayerPrefs::Configure({DataDir(), std::string("test-device")});
    return Utilities::PlayerPrefs::GetString(kSavedGameKey);
  }

  Finished Shell(const std::string& command) {
    const std::string log = Output("run.log");
    Finished finished;
    int status = std::system((command + " >" + Quote(log) + " 2>&1").c_str());
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.log = ReadFile(log);
    return finished;
  }

  Finished Vantor(const std::string& environment, const std::string& arguments) {
    return Shell("env " + environment + " " + Quote(VANTOR_PROGRAM) + " " + arguments);
  }

  // Compares a screenshot with tests/app/reference/NAME.png, or with VANTOR_UPDATE_REFERENCES
  // set makes it the new reference.
  void ExpectMatchesReference(const std::string& shot, const std::string& name) {
    const std::string reference = std::string(VANTOR_APP_REFERENCE_DIR "/") + name + ".png";
    if (std::getenv("VANTOR_UPDATE_REFERENCES")) {
      fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
      GTEST_SKIP() << "wrote " << reference;
    }
    Picture actual = LoadPicture(shot);
    Picture expected = LoadPicture(reference);
    ASSERT_TRUE(expected.ok()) << "no reference picture " << reference << " (tests/app/update-references.sh makes it)";
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    const std::string kept = fs::temp_directory_path() / ("vantor-actual-" + name + ".png");
    double share = DifferingShare(actual, expected, 24);
    if (share > 0.002) fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
    EXPECT_LE(share, 0.002) << "the frame differs from " << reference << "; this run's frame is kept at " << kept;
  }

  // Runs the game headless at the screen shape with the fixed step and writes the frame drawn
  // `after` seconds in.
  std::string Screenshot(const std::string& arguments, int width, int height, double after) {
    const std::string shot = Output("shot-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    std::ostringstream command;
    command << arguments << " --data-dir " << Quote(DataDir()) << " --window " << width << "x" << height
            << " --seed 1 --fixed-step --screenshot " << Quote(shot) << " --after " << after;
    Finished run = Vantor(kHeadless, command.str());
    EXPECT_EQ(run.status, 0) << run.log;
    Picture actual = LoadPicture(shot);
    EXPECT_TRUE(actual.ok()) << "no screenshot at " << shot << "\n" << run.log;
    EXPECT_EQ(actual.width, width);
    EXPECT_EQ(actual.height, height);
    return shot;
  }

  backend::TemporaryFolder folder_{"vantor-desktop"};
};

// A saved game of a variant, drawn on a screen of this shape.
struct ScreenShape {
  std::string name;
  int width, height;
  int variant = 8;
};

// Per variant: the picture's name, the saved game and where the variant keeps it.
struct VariantGame {
  const char* picture;
  const char* fixture;
  const char* savedGameKey;
};

VariantGame GameOf(int variant) {
  if (variant == 9) return {"timed", "timed-game.json", "MapData0808R"};  // a rocket, two time tokens, 73.5 s left
  if (variant == 11) return {"bomb", "bomb-game.json", "MapData0808B"};   // a rocket, two bombs
  return {"play", "mid-game.json", kSavedGameKey};
}

std::string ShotName(const ScreenShape& shape) { return std::string(GameOf(shape.variant).picture) + "-" + shape.name; }

void PrintTo(const ScreenShape& shape, std::ostream* out) { *out << shape.name; }

class DesktopScreenshot : public DesktopRun, public ::testing::WithParamInterface<ScreenShape> {};

// A game restored from a save, at rest: board, tokens, countdown, pieces, counters and backdrop
// fitted to the screen. The fixed step and the seed make every run draw the same frame.
TEST_P(DesktopScreenshot, GameInProgressMatchesTheReference) {
  const ScreenShape& shape = GetParam();
  const VariantGame game = GameOf(shape.variant);
  PrepareGame(game.fixture, game.savedGameKey);
  MarkTipsSeen();
  const std::string shot = Screenshot("--variant " + std::to_string(shape.variant), shape.width, shape.height, 4);
  if (HasFailure()) return;
  ExpectMatchesReference(shot, ShotName(shape));
}

// The countdown sits between the board and the tray: the widest and the narrowest shapes show
// whether it keeps clear of both.
INSTANTIATE_TEST_SUITE_P(Shapes, DesktopScreenshot,
                         ::testing::Values(ScreenShape{"9x16", 360, 640}, ScreenShape{"9x19.5", 360, 780},
                                           ScreenShape{"3x4", 480, 640}, ScreenShape{"3x4", 480, 640, 9},
                                           ScreenShape{"9x21", 360, 840, 9}, ScreenShape{"9x16", 360, 640, 11}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           std::string name = ShotName(info.param);
                           for (char& c : name)
                             if (c == '.' || c == '-') c = '_';
                           return name;
                         });

// What a player meets around the games, at rest: the menu of a fresh install (the classic card
// alone) and of a player past the tutorial, the tutorial's first step with the hand resting on
// its target, and the first timed game's tip.
struct SceneShot {
  std::string name;
  bool tutorialDone;
  std::string arguments;
  double after;
};

void PrintTo(const SceneShot& scene, std::ostream* out) { *out << scene.name; }

const SceneShot kSceneShots[] = {
    {"menu-new", false, "", 2.6},
    {"menu", true, "", 2.6},
    {"tutorial", false, "--variant 8", 4.2},
    {"tip-time", true, "--variant 9", 3.0},
};

const ScreenShape kPhoneShapes[] = {{"9x16", 360, 640}, {"9x19.5", 360, 780}};

class DesktopSceneScreenshot : public DesktopRun,
                               public ::testing::WithParamInterface<std::tuple<SceneShot, ScreenShape>> {};

TEST_P(DesktopSceneScreenshot, MatchesTheReference) {
  const auto& [scene, shape] = GetParam();
  if (scene.tutorialDone) {
    PrepareGame("");
  } else {
    PrepareNewPlayer();
  }
  const std::string shot = Screenshot(scene.arguments, shape.width, shape.height, scene.after);
  if (HasFailure()) return;
  ExpectMatchesReference(shot, scene.name + "-" + shape.name);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DesktopSceneScreenshot,
                         ::testing::Combine(::testing::ValuesIn(kSceneShots), ::testing::ValuesIn(kPhoneShapes)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                           for (char& c : name)
                             if (c == '.' || c == '-') c = '_';
                           return name;
                         });

TEST_F(DesktopRun, PlaysSilentlyWithoutASoundDevice) {
  PrepareGame("mid-game.json");
  const std::string shot = Output("silent.png");
  Finished run = Vantor("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-device",
                        "--variant 8 --data-dir " + Quote(DataDir()) + " --window 180x320 --fixed-step --screenshot " +
                            Quote(shot) + " --after 3");
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("no sound device"), std::string::npos) << run.log;
  EXPECT_GT(ColoursSeen(LoadPicture(shot)), 8u);
}

TEST_F(DesktopRun, PlaysWithoutAWritableDataFolderAndSaysSoOnce) {
  const std::string blocker = Output("a-file");
  std::ofstream(blocker) << "not a folder";
  const std::string shot = Output("unsaved.png");
  Finished run = Vantor(kHeadless, "--variant 8 --data-dir " + Quote(blocker + "/data") +
                                       " --window 180x320 --fixed-step --screenshot " + Quote(shot) + " --after 3");
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_GT(ColoursSeen(LoadPicture(shot)), 8u);
  const size_t first = run.log.find("cannot be written");
  ASSERT_NE(first, std::string::npos) << run.log;
  EXPECT_EQ(first, run.log.rfind("cannot be written")) << run.log;
  // The stores write to the scratch folder instead, so they have nothing to complain about.
  EXPECT_EQ(run.log.find("PlayerPrefs"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("preferences could not be saved"), std::string::npos) << run.log;
  EXPECT_FALSE(fs::exists(blocker + "/data"));
}

class DesktopWindow : public DesktopRun {
 protected:
  void SetUp() override {
    for (const char* program : {"xvfb-run", "xdotool"})
      if (!OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs it): window test skipped";
  }

  // Runs one of the window scripts on a virtual display, handing it the game, its data folder
  // and the script's own argument, if any.
  Finished RunWindowScript(const char* script, const std::string& argument = "") {
    std::string command = std::string(kXvfb) + " bash " + Quote(std::string(VANTOR_APP_SCRIPTS_DIR "/") + script) +
                          " " + Quote(VANTOR_PROGRAM) + " " + Quote(DataDir());
    // Appended rather than joined in one expression, which the release compiler's overlap check
    // wrongly rejects.
    if (!argument.empty()) command.append(" ").append(Quote(argument));
    return Shell(command);
  }
};

TEST_F(DesktopWindow, APieceDraggedWithTheMouseIsPlacedAndSavedOnClose) {
  PrepareGame("");
  Finished run = RunWindowScript("drag-piece.sh");
  ASSERT_EQ(run.status, 0) << run.log;
  const std::string saved = SavedGame();
  ASSERT_FALSE(saved.empty()) << "closing the window saved no game\n" << run.log;
  engine::Json game = engine::Json::parse(saved, nullptr, false);
  ASSERT_FALSE(game.is_discarded()) << saved;
  EXPECT_GE(game["cells"].size(), 1u) << "no square reached the board: " << saved;
  EXPECT_EQ(game["blocks"].size(), 2u) << "the dragged piece should have left the tray: " << saved;
}

TEST_F(DesktopWindow, TheSoundSwitchedOffWithTheMouseInTheSettingsIsStored) {
  PrepareGame("");
  Finished run = RunWindowScript("settings-sound.sh");
  ASSERT_EQ(run.status, 0) << run.log;
  Utilities::PlayerPrefs::Configure({DataDir(), std::string("test-device")});
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt("BlockVantorblock3d_key_sound", -1), 0) << run.log;
}

// Board cells of a saved game or a tutorial step, as (row, column) pairs.
std::set<std::pair<int, int>> CellsOf(const engine::Json& game) {
  std::set<std::pair<int, int>> cells;
  for (const engine::Json& cell : game["cells"]) cells.insert({cell["i"].get<int>(), cell["j"].get<int>()});
  return cells;
}

TEST_F(DesktopWindow, AFreshInstallOpensTheMenuAndPlaysTheFirstTutorialStepWithTheMouse) {
  PrepareNewPlayer();
  Finished run = RunWindowScript("tutorial-step.sh");
  ASSERT_EQ(run.status, 0) << run.log;
  const std::string saved = SavedGame();
  ASSERT_FALSE(saved.empty()) << "no game was saved: the classic card never led to the tutorial\n" << run.log;
  engine::Json game = engine::Json::parse(saved, nullptr, false);
  ASSERT_FALSE(game.is_discarded()) << saved;
  const engine::Json step = engine::Json::parse(ReadFile(VANTOR_DATA_DIR "/Help/help_start_0.json"), nullptr, false);
  ASSERT_FALSE(step.is_discarded());
  EXPECT_NE(CellsOf(game), CellsOf(step)) << "the first step's board is untouched: " << saved;
  EXPECT_EQ(game["score"], 0) << "the tutorial scores nothing";
}

TEST_F(DesktopWindow, KeepsDrawingTheGameThroughAnyWindowSize) {
  PrepareGame("mid-game.json");
  const std::string shot = Output("resized.png");
  Finished run = RunWindowScript("resize-window.sh", shot);
  ASSERT_EQ(run.status, 0) << run.log;
  Picture picture = LoadPicture(shot);
  ASSERT_TRUE(picture.ok()) << run.log;
  EXPECT_EQ(picture.width, 600);
  EXPECT_EQ(picture.height, 500);
  EXPECT_GT(ColoursSeen(picture), 8u);
}

}  // namespace
