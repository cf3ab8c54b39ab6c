// The tutorial step reader: a step is a saved-game record read from a text resource, on the
// classic board, with the piece kinds of the tutorial's scene.

#include <cstdint>
#include <string>

#include "fuzz/QuietLogs.h"
#include "fuzz/SavedGameChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  RecordLimits limits;
  limits.boardSize = 8;
  fuzz::CheckRestorable(std::string(reinterpret_cast<const char*>(data), size), limits);
  return 0;
}
