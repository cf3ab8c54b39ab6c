#pragma once
// Runs a sim script line by line against a session: each line is parsed just before it runs,
// so a script read from a pipe can be fed one command at a time and read back. Reports go to
// the output stream, a `state` as one line and a `prefs` dump pretty-printed as vantor-prefs
// prints it; a line that does not parse stops the run with its number.

#include <istream>
#include <ostream>

namespace sim {

class SimSession;

// Exit status: 0 when the script ended or quit, 1 when a command failed, 2 on a bad line.
int RunScript(SimSession& session, std::istream& script, std::ostream& out, std::ostream& errors);

}  // namespace sim
