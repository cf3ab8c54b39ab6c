/*
 * Turns one line of text into a checked command or an error message. The line is cut at the
 * comment sign and split into words; the first word picks the branch, which checks the arguments
 * and fills in the fields its command uses. The number parsers also serve the command-line
 * options. A result holds either a command or an error, since the failing paths return before a
 * command is stored.
 */
#include "app/sim/ScriptCommand.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

namespace sim {

// from_chars takes no leading space and no plus sign, and reports a value beyond long long as an
// error. So "+5" and " 5" give nothing, and neither does "5x", where parsing stops short of the
// end.
std::optional<long long> ParseInteger(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<float> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would make a good number fail.
  errno = 0;
  char* stop = nullptr;
  const double value = std::strtod(text.c_str(), &stop);
  // "1e400" fails through errno, "inf" and "nan" through the finite test, and "2.5s" because the
  // parse stops at the s. "1e39" passes here as a double and is caught by the float limit below.
  if (errno != 0 || stop != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  // Past the float range the conversion below is undefined.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

namespace {

std::vector<std::string> Words(const std::string& line) {
  // Without a '#', find returns npos and substr keeps the whole line. A '#' inside a word cuts
  // there too, so "shot#1" is read as "shot".
  std::istringstream stream(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::optional<engine::TouchPhase> ParsePhase(const std::string& word) {
  if (word == "began") return engine::TouchPhase::Began;
  if (word == "moved") return engine::TouchPhase::Moved;
  if (word == "stationary") return engine::TouchPhase::Stationary;
  if (word == "ended") return engine::TouchPhase::Ended;
  if (word == "cancelled") return engine::TouchPhase::Canceled;
  return std::nullopt;
}

std::optional<engine::KeyCode> ParseKey(const std::string& word) {
  if (word == "back") return engine::KeyCode::Escape;
  if (word == "T") return engine::KeyCode::T;
  if (word == "X") return engine::KeyCode::X;
  if (word == "P") return engine::KeyCode::P;
  return std::nullopt;
}

// A board row or column may lie off the board (a drop that cannot fit), but not absurdly far.
constexpr long long kFarthestCell = 100;
// A day of virtual time; a longer wait is a typing mistake that would run for hours.
constexpr float kLongestWaitSeconds = 86400;

}  // namespace

ParsedCommand ParseScriptLine(const std::string& line) {
  ParsedCommand result;
  const std::vector<std::string> words = Words(line);
  auto fail = [&](const std::string& message) {
    result.error = message;
    return result;
  };
  auto done = [&](ScriptCommand command) {
    result.command = command;
    return result;
  };
  // A default command has the kind Empty, so a blank or comment line is a success that does
  // nothing.
  if (words.empty()) return done({});
  const std::string& name = words[0];
  const std::size_t arguments = words.size() - 1;
  // Call this before reading words[1] and beyond: it is what guarantees they exist. On a mismatch
  // it stores the usage text, and the caller returns the result as it is.
  auto expectArguments = [&](std::size_t count, const char* usage) -> bool {
    if (arguments == count) return true;
    result.error = std::string("usage: ") + usage;
    return false;
  };
  auto point = [&](std::size_t first, ScriptCommand& command) -> bool {
    auto x = ParseNumber(words[first]), y = ParseNumber(words[first + 1]);
    if (!x || !y) {
      result.error = "X and Y must be numbers";
      return false;
    }
    command.point = {*x, *y, 0};
    return true;
  };

  ScriptCommand command;
  if (name == "wait") {
    if (!expectArguments(1, "wait SECONDS")) return result;
    auto seconds = ParseNumber(words[1]);
    if (!seconds || *seconds < 0 || *seconds > kLongestWaitSeconds)
      return fail("wait needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kLongestWaitSeconds)));
    command.kind = CommandKind::Wait;
    command.seconds = *seconds;
  } else if (name == "drag") {
    if (!expectArguments(3, "drag SLOT ROW COL")) return result;
    auto slot = ParseInteger(words[1]), row = ParseInteger(words[2]), column = ParseInteger(words[3]);
    // The range is tested on the long long, before the cast to int: 4294967296 is refused here,
    // where narrowing first could have turned it into slot 0.
    if (!slot || *slot < 0 || *slot > 2) return fail("SLOT must be 0, 1 or 2");
    if (!row || !column || std::llabs(*row) > kFarthestCell || std::llabs(*column) > kFarthestCell)
      return fail("ROW and COL must be integers from -100 to 100");
    command.kind = CommandKind::Drag;
    command.slot = static_cast<int>(*slot);
    command.row = static_cast<int>(*row);
    command.column = static_cast<int>(*column);
  } else if (name == "touch") {
    if (!expectArguments(3, "touch began|moved|stationary|ended|cancelled X Y")) return result;
    auto phase = ParsePhase(words[1]);
    if (!phase) return fail("unknown touch phase " + words[1]);
    command.kind = CommandKind::Touch;
    command.phase = *phase;
    if (!point(2, command)) return result;
  } else if (name == "tap") {
    if (!expectArguments(2, "tap X Y")) return result;
    command.kind = CommandKind::Tap;
    if (!point(1, command)) return result;
  } else if (name == "tapui") {
    if (!expectArguments(1, "tapui PANEL/BUTTON")) return result;
    const std::size_t slash = words[1].find('/');
    // Both sides of the first slash must be non-empty: "/Play" fails the first test, "Play" the
    // second and "Menu/" the third.
    if (slash == 0 || slash == std::string::npos || slash + 1 == words[1].size())
      return fail("the button is named PANEL/BUTTON");
    command.kind = CommandKind::TapUi;
    command.button = words[1];
  } else if (name == "type") {
    // The text is the rest of the line, its words joined by single spaces; none clears the input.
    command.kind = CommandKind::Type;
    for (std::size_t i = 1; i < words.size(); ++i) command.text += (i > 1 ? " " : "") + words[i];
  } else if (name == "key") {
    if (!expectArguments(1, "key back|T|X|P")) return result;
    auto key = ParseKey(words[1]);
    if (!key) return fail("unknown key " + words[1]);
    command.kind = CommandKind::Key;
    command.key = *key;
  } else if (name == "screenshot") {
    if (!expectArguments(1, "screenshot FILE")) return result;
    command.kind = CommandKind::Screenshot;
    command.path = words[1];
  } else {
    // Commands without arguments share one path. A name that matches no row falls out of the loop
    // to the unknown command error.
    static const std::pair<const char*, CommandKind> kBare[] = {
        {"notouch", CommandKind::NoTouch}, {"pause", CommandKind::Pause}, {"resume", CommandKind::Resume},
        {"replay", CommandKind::Replay},   {"state", CommandKind::State}, {"prefs", CommandKind::Prefs},
        {"quit", CommandKind::Quit}};
    for (auto& [bareName, kind] : kBare) {
      if (name != bareName) continue;
      if (!expectArguments(0, bareName)) return result;
      command.kind = kind;
      return done(command);
    }
    return fail("unknown command " + name);
  }
  return done(command);
}

}  // namespace sim
