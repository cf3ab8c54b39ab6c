/*
 * Reads a script line by line, parses each line and at once carries it out on the session, so the
 * lines before a bad one have already taken effect. Many commands are a single call to the
 * session; those that can be refused (a button tap, typing, a replay, a screenshot) report the
 * line number on the error stream and end the run. State and prefs reports go to the output
 * stream.
 */
#include "app/sim/ScriptRunner.h"

#include <string>

#include "app/sim/ScriptCommand.h"
#include "app/sim/SimSession.h"
#include "app/sim/StateReport.h"
#include "game/storage/PlayerPrefs.h"
#include "game/storage/PrefsJson.h"

namespace sim {

int RunScript(SimSession& session, std::istream& script, std::ostream& out, std::ostream& errors) {
  StateReporter reporter;
  std::string line;
  // Blank and comment lines are counted too, so the number in an error matches the line in the
  // script.
  for (int number = 1; std::getline(script, line); ++number) {
    const ParsedCommand parsed = ParseScriptLine(line);
    if (!parsed.command) {
      errors << "vantor-sim: line " << number << ": " << parsed.error << "\n";
      return 2;
    }
    const ScriptCommand& command = *parsed.command;
    switch (command.kind) {
      case CommandKind::Empty: break;
      case CommandKind::Wait: session.Wait(command.seconds); break;
      case CommandKind::Drag: session.Drag(command.slot, command.row, command.column); break;
      case CommandKind::Touch: session.Touch(command.phase, command.point); break;
      case CommandKind::NoTouch: session.NoTouch(); break;
      case CommandKind::Tap: session.Tap(command.point); break;
      case CommandKind::TapUi:
        if (!session.TapButton(command.button)) {
          errors << "vantor-sim: line " << number << ": no button " << command.button
                 << " is shown and interactable now\n";
          return 2;
        }
        break;
      case CommandKind::Type:
        if (!session.Type(command.text)) {
          errors << "vantor-sim: line " << number << ": no text input has the focus\n";
          return 2;
        }
        break;
      case CommandKind::Key: session.Key(command.key); break;
      case CommandKind::Pause: session.SetPaused(true); break;
      case CommandKind::Resume: session.SetPaused(false); break;
      case CommandKind::Replay:
        if (!session.Replay()) {
          errors << "vantor-sim: line " << number << ": replay needs the game-over panel's " << kReplayButton
                 << " button shown and interactable\n";
          return 2;
        }
        break;
      // The flush hands the line over at once, so that a program feeding commands through a pipe
      // can read the answer before it sends the next.
      case CommandKind::State: out << reporter.Report(session.world(), session.platform().playedSounds()).dump() << "\n" << std::flush; break;
      case CommandKind::Prefs:
        out << Utilities::DumpPrefsJson(Utilities::PlayerPrefs::Entries()) << "\n" << std::flush;
        break;
      case CommandKind::Screenshot:
        if (!session.Screenshot(command.path)) {
          errors << "vantor-sim: line " << number << ": could not write " << command.path << "\n";
          return 2;
        }
        break;
      // A return, since a break would only leave the switch and the loop would read on.
      case CommandKind::Quit: return 0;
    }
  }
  return 0;
}

}  // namespace sim
