// vantor-sim's script parser: every line of any text either parses into a command whose
// arguments lie in their ranges or is refused with a message.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/sim/ScriptCommand.h"
#include "fuzz/QuietLogs.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(script, line);) {
    const sim::ParsedCommand parsed = sim::ParseScriptLine(line);
    if (!parsed.command) {
      Check(!parsed.error.empty());
      continue;
    }
    const sim::ScriptCommand& command = *parsed.command;
    Check(std::isfinite(command.seconds) && command.seconds >= 0 && command.seconds <= 86400);
    Check(std::isfinite(command.point.x) && std::isfinite(command.point.y));
    if (command.kind == sim::CommandKind::Drag)
      Check(command.slot >= 0 && command.slot <= 2 && std::abs(command.row) <= 100 && std::abs(command.column) <= 100);
  }
  return 0;
}
