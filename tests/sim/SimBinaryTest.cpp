// Runs the built vantor-sim on small scripts and reads what it prints, as a tester would.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestFolder.h"

namespace {

using nlohmann::json;

// Runs the simulator as a separate process through the shell and judges it by its exit code, its
// JSON reports and its error text. The exit codes tell a finished run (0) from a broken invariant
// (1) and from refused input (2). A test that needs to know the tray first makes one run to look
// at it and a second one with the same seed to play on it, since nothing but files outlives a
// process. Scripts mostly wait for the tray to rest before they touch it, and the numbers used to
// pick a report count the states the script printed.
struct SimRun {
  int exitCode = -1;
  std::string out;
  std::string err;

  // The one-line reports (state, autoplay); the pretty-printed prefs dump spans several lines.
  std::vector<json> Lines() const {
    // A line counts as a report when it opens and closes with a brace and is longer than one
    // character. The lone braces around the prefs dump are passed over, so the first element is
    // the first state.
    std::vector<json> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
      if (line.size() > 1 && line[0] == '{' && line.back() == '}') lines.push_back(json::parse(line));
    return lines;
  }
};

// A file that cannot be opened gives an empty string, which then shows up as missing output in the
// test.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SimBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::FreshTestFolder();
  }

  // Runs the sim with the arguments and the script on its standard input.
  SimRun Run(const std::string& arguments, const std::string& script) {
    // The number in the names keeps the files of several runs in one test apart.
    const auto scriptPath = folder_ / ("script" + std::to_string(runs_) + ".txt");
    const auto outPath = folder_ / ("out" + std::to_string(runs_) + ".txt");
    const auto errPath = folder_ / ("err" + std::to_string(runs_) + ".txt");
    ++runs_;
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // on disk before the simulator starts reading it.
    std::ofstream(scriptPath) << script;
    // The shell splits the arguments at blanks, which lets a test pass several options in one
    // string.
    const std::string command = std::string(VANTOR_SIM_BINARY) + " " + arguments + " < " + scriptPath.string() +
                                " > " + outPath.string() + " 2> " + errPath.string();
    const int status = std::system(command.c_str());
    SimRun run;
    // A command that did not end by exiting has no exit code. It is reported as -1, which none of
    // the tests accept.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
  }

  std::filesystem::path folder_;
  int runs_ = 0;
};

// The fixed seed is what lets a second run meet the same tray that the first one showed.
constexpr const char* kClassicGame = "--variant 8 --skip-tutorial --seed 7";
// Long enough for the board to be built and the first tray to slide into place.
constexpr const char* kUntilTrayRests = "wait 3.5\n";

// Where the piece's anchor goes so that the whole piece lies on an empty board, touching the
// bottom-left corner.
std::pair<int, int> CornerAnchor(const json& piece) {
  // The cells are row and column offsets from the anchor and may be negative, so the smallest of
  // each is looked for. A piece needs at least one cell, or the starting values would be left
  // standing.
  int lowestRow = INT_MAX, lowestColumn = INT_MAX;
  for (const json& cell : piece["cells"]) {
    lowestRow = std::min(lowestRow, cell[0].get<int>());
    lowestColumn = std::min(lowestColumn, cell[1].get<int>());
  }
  // For cells (0,0), (-1,0) and (-1,1) the smallest offsets are -1 and 0. The anchor goes to
  // (1,0), and the piece covers (1,0), (0,0) and (0,1).
  return {-lowestRow, -lowestColumn};
}

TEST_F(SimBinaryTest, ADragPlacesThePieceOnTheBoardAndScoresItsCells) {
  // The first run just looks at the tray, because the drag depends on the shape that the seed has
  // dealt.
  SimRun look = Run(kClassicGame, std::string(kUntilTrayRests) + "state\n");
  ASSERT_EQ(look.exitCode, 0) << look.err;
  const json before = look.Lines().at(0);
  ASSERT_EQ(before["tray"].size(), 3u);
  ASSERT_EQ(before["board"], json(std::vector<std::string>(8, "00000000")));
  const json piece = before["tray"][0];
  const auto [row, column] = CornerAnchor(piece);

  const std::string drag = "drag " + std::to_string(piece["slot"].get<int>()) + " " + std::to_string(row) + " " +
                           std::to_string(column) + "\n";
  // Starts again from the beginning with the same seed and the same wait, so the piece seen before
  // lies in the same slot. The state after the drag is the second report.
  SimRun played = Run(kClassicGame, std::string(kUntilTrayRests) + "state\n" + drag + "state\n");
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const json after = played.Lines().at(1);

  // Builds the expected board from the piece's own cells, so the test does not depend on which
  // shape the seed gives. In the jewel rows an empty cell is a dot and a filled one the digit of
  // its sprite, so sprite 3 reads '3'.
  std::vector<std::string> board(8, "00000000"), jewels(8, "........");
  for (const json& cell : piece["cells"]) {
    const int i = row + cell[0].get<int>(), j = column + cell[1].get<int>();
    board[i][j] = '1';
    jewels[i][j] = static_cast<char>('0' + piece["idSprite"].get<int>());
  }
  EXPECT_EQ(after["board"], json(board));
  EXPECT_EQ(after["jewels"], json(jewels));
  EXPECT_EQ(after["score"], piece["cells"].size());
  // The used slot stays empty. New pieces come when all three have been placed, as the refill test
  // shows.
  EXPECT_EQ(after["tray"].size(), 2u);
  for (const json& left : after["tray"]) EXPECT_NE(left["slot"], piece["slot"]);
  const json& sounds = after["sounds"];
  EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const json& s) {
    return s["name"] == "move" && s["volume"] == 0.8;
  })) << sounds.dump();
}

// A fresh data folder holding a saved classic game with three single-cell pieces, written as
// the store writes it.
void WriteSavedGameOfSingles(const std::filesystem::path& dataDir) {
  // Clears the folder first, so that what an earlier run saved there cannot leak into the next
  // one.
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  const json game = {{"score", 0},
                     {"countStep", 0},
                     {"countTimeLeft", 0},
                     {"cells", json::array()},
                     {"blocks",
                      {{{"id", 0}, {"idPosInBot", 0}, {"idTypeJewel", 1}},
                       {{"id", 0}, {"idPosInBot", 1}, {"idTypeJewel", 2}},
                       {{"id", 0}, {"idPosInBot", 2}, {"idTypeJewel", 3}}}}};
  std::string escaped;
  // Colons and semicolons separate the parts of the preferences file and the backslash marks an
  // escape, so all three get a backslash in front: {"score":0} becomes {"score"\:0}.
  for (char c : game.dump()) {
    if (c == ':' || c == ';' || c == '\\') escaped += '\\';
    escaped += c;
  }
  // Entries read name, value and type. The runs on this folder pass no --skip-tutorial, so the
  // stored help value is what lets play start without the tutorial.
  std::ofstream(dataDir / "PlayerPrefs.txt")
      << "MapData0808 : " << escaped << " : System.String ; BlockVantorblock_vantor_help : 4 : System.Int32";
}

// The tray refilled by the third drop is still sliding in when the next drag comes: the drag
// waits for its piece to arrive instead of pressing where it was a frame before.
TEST_F(SimBinaryTest, ADragRightAfterARefillPressesTheArrivingPiece) {
  const std::string arguments = "--seed 5 --data-dir " + (folder_ / "data").string();
  // Three single cells on row 7 with gaps between them, giving 10101000. No line is completed, and
  // the third drop empties the tray and brings the refill.
  const std::string emptyTop = "drag 0 7 0\ndrag 1 7 2\ndrag 2 7 4\nstate\n";
  WriteSavedGameOfSingles(folder_ / "data");
  SimRun look = Run(arguments, std::string(kUntilTrayRests) + "state\n" + emptyTop);
  ASSERT_EQ(look.exitCode, 0) << look.err;
  const std::vector<json> looks = look.Lines();
  ASSERT_EQ(looks.size(), 2u);
  // Makes sure that the saved block id really is a single cell, because the expected row and the
  // later count depend on it.
  for (const json& piece : looks[0]["tray"]) ASSERT_EQ(piece["cells"], json::parse("[[0,0]]"));
  const json& refilled = looks[1];
  ASSERT_EQ(refilled["board"][7], "10101000");
  ASSERT_EQ(refilled["tray"].size(), 3u);
  // The arriving piece is known from this run. The second run can then drag it at once, without a
  // wait.
  const json piece = refilled["tray"][0];
  const auto [row, column] = CornerAnchor(piece);

  // Puts the save back to its first form, so that the second run does not continue from where the
  // first one ended.
  WriteSavedGameOfSingles(folder_ / "data");
  // The state inside the three drops is the first report here, the one after the extra drag the
  // second.
  SimRun played = Run(arguments, std::string(kUntilTrayRests) + emptyTop + "drag 0 " + std::to_string(row) + " " +
                                     std::to_string(column) + "\nstate\n");
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const json after = played.Lines().at(1);
  // Counts the covered cells wherever they are: the three singles plus the cells of the new piece.
  // A drag that missed its piece would leave it at 3.
  int covered = 0;
  for (const std::string& line : after["board"].get<std::vector<std::string>>())
    covered += static_cast<int>(std::count(line.begin(), line.end(), '1'));
  EXPECT_EQ(covered, 3 + static_cast<int>(piece["cells"].size())) << after["board"].dump();
  EXPECT_EQ(after["tray"].size(), 2u);
  for (const json& sound : after["sounds"]) EXPECT_NE(sound["name"], "btn") << "the press hit the settings button";
}

TEST_F(SimBinaryTest, ADropOffTheBoardSendsThePieceBackAndChangesNothing) {
  // Row -4 lies below the board. The half second lets the piece travel back to its slot, since the
  // two trays are compared whole.
  SimRun run = Run(kClassicGame, std::string(kUntilTrayRests) + "state\ndrag 1 -4 3\nwait 0.5\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json before = run.Lines().at(0), after = run.Lines().at(1);
  EXPECT_EQ(after["board"], before["board"]);
  EXPECT_EQ(after["tray"], before["tray"]);
  EXPECT_EQ(after["score"], 0);
  ASSERT_FALSE(after["sounds"].empty());
  // The refusal has to be the last sound heard, so no placing sound may follow it.
  EXPECT_EQ(after["sounds"].back()["name"], "move_bad");
}

TEST_F(SimBinaryTest, ABadLineStopsTheRunWithItsLineNumber) {
  struct Case {
    const char* script;
    int badLine;
  };
  // Comment and blank lines count, so the bad line can be the third. Besides unknown words and
  // missing, extra or negative values there are numbers that parse but go too far, such as 1e39,
  // which no float can hold. The last cases are well formed and fail on running: a button that is
  // not there, one on a panel not shown, and a folder that does not exist.
  const Case cases[] = {
      {"wait 0.1\n# a comment\njump 1 2\n", 3},
      {"drag 3 0 0\n", 1},
      {"state\nwait -1\n", 2},
      {"touch pressed 0 0\n", 1},
      {"\n\ntap 1\n", 3},
      {"key Q\n", 1},
      {"state extra\n", 1},
      {"wait 0.5\nwait 1e30\n", 2},
      {"wait 100000\n", 1},
      {"tap 1e39 0\n", 1},
      {"touch began 0 -1e300\n", 1},
      {"tapui Setting\n", 1},
      {"wait 3.5\ntapui GamePlay/Nothing\n", 2},
      {"wait 3.5\ntapui GameOver/Replay\n", 2},
      {"wait 0.5\nscreenshot /nonexistent-folder/shot.png\n", 2},
  };
  for (const Case& c : cases) {
    SimRun run = Run(kClassicGame, c.script);
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_NE(run.err.find("line " + std::to_string(c.badLine) + ":"), std::string::npos) << c.script << run.err;
    // One line break in the error text means one message: the run stops at the first bad line and
    // adds nothing after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(SimBinaryTest, TapuiPressesTheNamedButtonThroughTheTouchPath) {
  SimRun run = Run(kClassicGame, std::string(kUntilTrayRests) + "state\ntapui GamePlay/Setting\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<json> states = run.Lines();
  ASSERT_EQ(states.size(), 2u);
  const json& buttons = states[0]["buttons"];
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "GamePlay/Setting"), buttons.end()) << buttons;
  // The play screen's button answers the press with its click.
  const json& sounds = states[1]["sounds"];
  // A single click shows that the tap pressed one button and went nowhere else.
  ASSERT_EQ(sounds.size(), 1u) << sounds;
  EXPECT_EQ(sounds[0]["name"], "btn");
}

// --from-menu opens the menu as the app does; a fresh data folder offers the classic game
// alone, whose first game is the tutorial with its hand, and tapping during the intro does nothing.
TEST_F(SimBinaryTest, FromTheMenuAFreshPlayerGetsTheClassicCardAndThenTheTutorial) {
  // The first tap comes after 1 s, within the intro, and the second after 3.5 s, when the menu
  // answers. The last 6.5 s cover the change of scene and the hand's way to its target.
  SimRun run = Run("--from-menu --seed 3",
                   "wait 1\ntapui Menu/button88\nstate\nwait 2.5\nstate\ntapui Menu/button88\nwait 6.5\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<json> states = run.Lines();
  ASSERT_EQ(states.size(), 3u) << run.out;
  EXPECT_EQ(states[0]["scene"], "Menu");
  EXPECT_TRUE(states[0]["hand"].is_null());
  EXPECT_EQ(states[1]["scene"], "Menu") << "a tap during the intro leads nowhere";
  // The list is compared whole and in order, so a card for a further variant would fail here.
  EXPECT_EQ(states[1]["buttons"],
            json::array({"Menu/button88", "Menu/Leaderboard", "Menu/Rate", "Menu/Share", "Menu/Setting"}));
  EXPECT_EQ(states[2]["scene"], "GamePlay");
  // Still at the first step of the tutorial: waiting alone does not move it on.
  EXPECT_EQ(states[2]["flags"]["countHelp"], 0);
  const json& hand = states[2]["hand"];
  EXPECT_EQ(hand["visible"], true) << hand;
  EXPECT_EQ(hand["x"], 0.0) << hand;
  EXPECT_EQ(hand["y"], 0.61) << "at the first step's target by now: " << hand;

  // With the tutorial skipped all four variants have their card. The wait of 2.6 s is enough for
  // the intro to be over.
  SimRun done = Run("--from-menu --skip-tutorial", "wait 2.6\nstate\n");
  ASSERT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(done.Lines().at(0)["buttons"],
            json::array({"Menu/button88", "Menu/button1010", "Menu/buttonRotate", "Menu/buttonBomb", "Menu/Leaderboard",
                         "Menu/Rate", "Menu/Share", "Menu/Setting"}));
}

TEST_F(SimBinaryTest, TheFirstTimedGameListsItsTipUntilItsCloseButtonIsTapped) {
  SimRun run = Run("--variant 9 --skip-tutorial", std::string(kUntilTrayRests) + "state\ntapui TipController/Close\nwait 0.6\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<json> states = run.Lines();
  ASSERT_EQ(states.size(), 2u) << run.out;
  EXPECT_EQ(states[0]["panels"], json::array({"TipController"}));
  // The tip's own button is the single one listed, so a script cannot press the play screen
  // through the panel.
  EXPECT_EQ(states[0]["buttons"], json::array({"TipController/Close"})) << "the tip covers the play screen";
  EXPECT_EQ(states[1]["panels"], json::array());
  // Closing the tip also has to reset the popup flag, not just take the panel off the list.
  EXPECT_EQ(states[1]["flags"]["idPopup"], 0);
}

TEST_F(SimBinaryTest, TheSettingsPanelIsReachedByNameAndReportedWhileShown) {
  // The prefs dump between the two states is no one-line report, so two reports remain.
  SimRun run = Run(kClassicGame, std::string(kUntilTrayRests) +
                                     "tapui GamePlay/Setting\nwait 0.5\nstate\ntapui Setting/Sound\nprefs\n"
                                     "tapui Setting/Resume\nwait 0.5\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<json> states = run.Lines();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["panels"], json::array({"Setting"}));
  EXPECT_EQ(states[0]["buttons"],
            json::array({"Setting/Sound", "Setting/Music", "Setting/Resume", "Setting/Restart", "Setting/Home",
                         "Setting/Rank", "Setting/Rate", "Setting/Policy", "Setting/Exit"}))
      << "the panel covers the play screen's own button";
  EXPECT_EQ(states[0]["ui"]["score"], "0");
  // The game-over text is null and not "0" or empty as long as no game has ended.
  EXPECT_EQ(states[0]["ui"]["gameOver"], nullptr);
  EXPECT_EQ(states[1]["panels"], json::array());
  // Resume has to lift the pause as well as close the panel.
  EXPECT_EQ(states[1]["flags"]["isPauseGame"], false);
  EXPECT_EQ(states[1]["sounds"].size(), 1u) << "sound switched off: the resume click is silent";
}

TEST_F(SimBinaryTest, ABadCommandLineIsRefusedWithOneLine) {
  // An unsupported variant, a seed that is no number, a count of zero, an unknown option, an
  // option without its value, two scripts, and autoplay together with a script.
  for (const char* arguments : {"--variant 7", "--seed x", "--autoplay 0", "--bogus", "--data-dir", "a.txt b.txt",
                                "--autoplay 2 script.txt"}) {
    SimRun run = Run(arguments, "");
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
    // Nothing on standard output means that the refusal came before any report was printed.
    EXPECT_TRUE(run.out.empty()) << arguments;
  }
  // A data folder that is a file, or lies under one, cannot hold the game's files.
  std::ofstream(folder_ / "a-file") << "x";
  // In the first case the path itself is a file, in the second its parent is one, so no folder can
  // be created there. The message has to name the path.
  for (const std::filesystem::path& dataDir : {folder_ / "a-file", folder_ / "a-file" / "below"}) {
    SimRun run = Run("--data-dir " + dataDir.string() + " --skip-tutorial", "state\n");
    EXPECT_EQ(run.exitCode, 2) << dataDir;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << dataDir << ": " << run.err;
    EXPECT_NE(run.err.find(dataDir.string()), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << dataDir;
  }
}

// A short soak of the monkey in every variant and in the tutorial: random touches, drags, back,
// pauses, replays and waits, with the player's invariants checked after every step. The seed
// makes each run the same every time.
TEST_F(SimBinaryTest, TheMonkeyFindsNoBrokenInvariantInAShortRun) {
  // The four variants skip the tutorial. The last run leaves it in and is shorter.
  for (const char* arguments : {"--variant 8 --skip-tutorial --monkey 400", "--variant 9 --skip-tutorial --monkey 400",
                                "--variant 10 --skip-tutorial --monkey 400", "--variant 11 --skip-tutorial --monkey 400",
                                "--variant 8 --monkey 150"}) {
    SimRun run = Run(std::string(arguments) + " --seed 11", "");
    EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.out << run.err;
    ASSERT_FALSE(run.Lines().empty()) << arguments << ": " << run.err;
    // The closing report has to say that the run was completed, so one that stopped early does not
    // pass on its exit code alone.
    EXPECT_EQ(run.Lines().back()["monkey"], "done") << arguments << ": " << run.out;
  }
  // Compares the complete output of two runs, so a single differing choice or number would show.
  EXPECT_EQ(Run("--variant 11 --skip-tutorial --monkey 100 --seed 3", "").out,
            Run("--variant 11 --skip-tutorial --monkey 100 --seed 3", "").out);
}

// The checks look at the files as the next start would read them: a saved game on disk with a
// cell off the board is reported before the monkey has done anything that could mend it.
TEST_F(SimBinaryTest, TheMonkeyReportsASavedGameTheGameWouldNotRestore) {
  const std::filesystem::path data = folder_ / "data";
  std::filesystem::create_directories(data);
  // The board of this variant has rows 0 to 7, and the saved cell names row 12.
  std::ofstream(data / "PlayerPrefs.txt")
      << "BlockVantorblock_vantor_help : 4 : System.Int32 ; MapData0808 : "
         R"({"score":5,"cells":[{"i":12,"j":0,"idSprite":1,"status":1}],"blocks":[{"id":0,"idPosInBot":0,"idTypeJewel":1}]})"
         " : System.String";
  SimRun run = Run("--data-dir " + data.string() + " --variant 8 --seed 1 --monkey 50", "");
  // Exit code 1 stands for a broken invariant, apart from the 2 given for unusable input.
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  ASSERT_FALSE(run.Lines().empty()) << run.err;
  const json report = run.Lines().back();
  EXPECT_EQ(report["monkey"], "broken");
  // The very first step has to report it. A later one might come after the game has written a
  // fresh save over the bad one.
  EXPECT_EQ(report["step"], 1);
  EXPECT_NE(report["invariant"].get<std::string>().find("would not restore"), std::string::npos) << report;
}

TEST_F(SimBinaryTest, TheSameSeedAndScriptGiveTheSameBytes) {
  // Mixes drags, raw touches, waits and both kinds of output, so that timing and input take part
  // in the comparison as well as the dealing.
  const std::string script = std::string(kUntilTrayRests) +
                             "state\ndrag 0 3 3\ndrag 1 5 1\ntouch began 0 -4\nwait 0.3\ntouch ended 0 -4\n"
                             "wait 1\nstate\nprefs\n";
  SimRun first = Run(kClassicGame, script);
  SimRun second = Run(kClassicGame, script);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.Lines().size(), 2u);
  EXPECT_NE(first.out.find("\"BlockVantorblock_vantor_help\""), std::string::npos) << "no prefs dump";

  // The same script with another seed has to show another tray. Without this, a simulator that
  // ignored its seed would pass the comparison above.
  SimRun otherSeed = Run("--variant 8 --skip-tutorial --seed 8", script);
  EXPECT_NE(first.Lines().at(0)["tray"], otherSeed.Lines().at(0)["tray"]) << "the seed does not reach the draws";
}

TEST_F(SimBinaryTest, WindowsLineEndsAndAMissingLastLineBreakReadAsUsual) {
  // The comment stands behind a command on the same line, and the last state has no line break
  // after it.
  const std::string script = std::string(kUntilTrayRests) + "drag 0 3 3 # a comment\nstate\nprefs\nstate";
  std::string crlf;
  // Each line break becomes a carriage return and a line feed. A reader that kept the carriage
  // return would see "state\r" and refuse it.
  for (char c : script) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // This run gets the final line break and the other does not, so equal output covers both
  // differences at once.
  SimRun unix = Run(kClassicGame, script + "\n");
  SimRun windows = Run(kClassicGame, crlf);
  ASSERT_EQ(windows.exitCode, 0) << windows.err;
  EXPECT_EQ(windows.out, unix.out);
  EXPECT_EQ(windows.Lines().size(), 2u) << "the last line without its line break still runs";
}

// The countdown in the state: full while the tip panel holds it, one second less 2 s after the
// panel is closed; other variants report no time at all.
TEST_F(SimBinaryTest, StateReportsTheSecondsLeftOnlyAgainstTheClock) {
  // The first wait is spent entirely under the tip panel and must not cost time. The back key then
  // closes the panel and play begins.
  SimRun timed = Run("--variant 9 --skip-tutorial --seed 7", "wait 5\nstate\nkey back\nwait 2.5\nstate\n");
  ASSERT_EQ(timed.exitCode, 0) << timed.err;
  const std::vector<json> states = timed.Lines();
  ASSERT_EQ(states.size(), 2u) << timed.out;
  EXPECT_EQ(states[0]["panels"], json::array({"TipController"}));
  EXPECT_EQ(states[0]["timeLeft"], 120.0);
  // One second gone after a wait of 2.5 s, not two: the countdown does not begin at the moment the
  // panel is closed.
  EXPECT_EQ(states[1]["timeLeft"], 119.0);
  // The lists are present but empty in a game without these pieces, so a reader need not test for
  // them. The time, by contrast, is null where there is no clock.
  for (const json& state : states) {
    EXPECT_EQ(state["bombs"], json::array());
    EXPECT_EQ(state["rockets"], json::array());
    EXPECT_EQ(state["rocketsFlying"], 0);
    EXPECT_EQ(state["timeTokens"], json::array());
  }

  SimRun classic = Run(kClassicGame, std::string(kUntilTrayRests) + "state\n");
  ASSERT_EQ(classic.exitCode, 0) << classic.err;
  EXPECT_TRUE(classic.Lines().at(0)["timeLeft"].is_null());
}

// What a finished game of one variant may look like. A pace of 0 switches the time check off,
// since no game takes less than 0 seconds.
struct AutoplayCase {
  int variant;
  std::vector<std::string> endReasons;  // the ends a game of this variant may have
  double secondsAMove;                  // the bot's least pace
};

class Autoplay : public SimBinaryTest, public ::testing::WithParamInterface<AutoplayCase> {};

// A fresh data folder opens the timed and bomb variants with their tip panel, which the bot
// must close before it can play; against the clock it plays at a quick player's pace.
TEST_P(Autoplay, ReportsEachGameWithItsEndAndASummary) {
  const AutoplayCase& c = GetParam();
  // No script is given: the bot plays two games by itself on one seed.
  const std::string arguments = "--variant " + std::to_string(c.variant) + " --skip-tutorial --seed 1 --autoplay 2";
  SimRun run = Run(arguments, "");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<json> lines = run.Lines();
  // One line for each of the two games and one for the summary.
  ASSERT_EQ(lines.size(), 3u) << run.out;
  // The second run is held against the first by its two game lines. The summary is left out of
  // that comparison.
  const std::vector<json> again = Run(arguments, "").Lines();
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0], lines[0]) << "the same seed plays the same games";
  EXPECT_EQ(again[1], lines[1]);
  for (int game = 0; game < 2; ++game) {
    const json& report = lines[game];
    EXPECT_EQ(report["game"], game + 1);
    EXPECT_EQ(report["variant"], c.variant);
    EXPECT_NE(std::find(c.endReasons.begin(), c.endReasons.end(), report["endReason"].get<std::string>()),
              c.endReasons.end())
        << report;
    // A bot that got stuck behind the tip panel would end with no moves at all.
    EXPECT_GT(report["moves"].get<int>(), 3);
    EXPECT_GE(report["score"].get<int>(), report["moves"].get<int>()) << "every move scores its cells";
    // At 0.6 s a move, a game of 50 moves has to last at least 30 simulated seconds. It keeps the
    // bot from beating the clock by playing faster than a person could.
    EXPECT_GE(report["simSeconds"].get<double>(), report["moves"].get<int>() * c.secondsAMove) << report;
  }
  EXPECT_EQ(lines[2]["games"], 2);
  // Scores of 100 and 150 would have to give a mean of 125, with the half kept when the sum is
  // odd.
  EXPECT_DOUBLE_EQ(lines[2]["meanScore"].get<double>(),
                   (lines[0]["score"].get<double>() + lines[1]["score"].get<double>()) / 2);
  EXPECT_TRUE(lines[2].contains("gamesPerSecond"));
}

// The variant's number ends the test's name. Against the clock a game may also end by time, and
// with bombs by a bomb.
INSTANTIATE_TEST_SUITE_P(Variants, Autoplay,
                         ::testing::Values(AutoplayCase{8, {"noMoves"}, 0}, AutoplayCase{9, {"noMoves", "time"}, 0.6},
                                           AutoplayCase{10, {"noMoves"}, 0}, AutoplayCase{11, {"noMoves", "bomb"}, 0}),
                         [](const auto& info) { return std::to_string(info.param.variant); });

}  // namespace

namespace {

TEST_F(SimBinaryTest, TheBotDeclinesTheSecondChanceUnlessToldToAcceptAndThenWatchesTheVideo) {
  struct Case {
    const char* arguments;
    const char* secondChance;
  };
  // Accepting needs a video to watch: with the ads switched off the bot declines although it was
  // told to accept.
  for (const Case& c : {Case{"", "declined"}, Case{"--bot-accepts", "accepted"}, Case{"--bot-accepts --ads none", "declined"}}) {
    SimRun run = Run(std::string("--variant 8 --skip-tutorial --seed 1 --autoplay 1 ") + c.arguments, "");
    ASSERT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
    const json report = run.Lines().at(0);
    EXPECT_EQ(report["secondChance"], c.secondChance) << c.arguments;
    // An accepted second chance prolongs the game but does not change how it ends, as this variant
    // has no other end.
    EXPECT_EQ(report["endReason"], "noMoves") << c.arguments;
  }
}

TEST_F(SimBinaryTest, TheStateListsTheServiceCallsSinceTheLastState) {
  SimRun run = Run(kClassicGame, std::string(kUntilTrayRests) + "state\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<json> lines = run.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The first state carries everything since the start, in order: advertising is started before
  // the banner is asked for.
  EXPECT_EQ(lines[0]["services"], json::parse(R"([{"call": "StartAdvertising"}, {"call": "ShowBanner", "position": "bottom"}])"));
  // Reporting the calls uses them up, so a second state straight after the first has none to list.
  EXPECT_EQ(lines[1]["services"], json::array());
}

}  // namespace
