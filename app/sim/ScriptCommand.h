#pragma once
// One line of a sim script, parsed. A line holds one command and its arguments separated by
// spaces; '#' starts a comment, and a line with nothing left is empty. Parsing checks every
// argument, so a script fails at the line that is wrong, before that line does anything.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace sim {

enum class CommandKind {
  Empty,
  Wait,
  Drag,
  Touch,
  NoTouch,
  Tap,
  TapUi,
  Type,
  Key,
  Pause,
  Resume,
  Replay,
  State,
  Prefs,
  Screenshot,
  Quit,
};

struct ScriptCommand {
  CommandKind kind = CommandKind::Empty;
  float seconds = 0;                                   // wait
  int slot = 0, row = 0, column = 0;                   // drag
  engine::TouchPhase phase = engine::TouchPhase::Began;  // touch
  engine::Vector3 point;                               // touch, tap: world position
  engine::KeyCode key = engine::KeyCode::Escape;       // key
  std::string path;                                    // screenshot
  std::string button;                                  // tapui: PANEL/BUTTON
  std::string text;                                    // type
};

struct ParsedCommand {
  std::optional<ScriptCommand> command;
  std::string error;  // set when command is empty
};

ParsedCommand ParseScriptLine(const std::string& line);

// Whole-token number parsing: nothing when the text is not entirely a number.
std::optional<long long> ParseInteger(const std::string& text);
std::optional<float> ParseNumber(const std::string& text);

}  // namespace sim
