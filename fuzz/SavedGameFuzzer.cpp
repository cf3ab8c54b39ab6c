// The saved-game reader: any text under a variant's saved-game key, on any board size.

#include <cstdint>
#include <string>

#include "fuzz/QuietLogs.h"
#include "fuzz/SavedGameChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const int boardSize : {8, 10}) {
    RecordLimits limits;
    limits.boardSize = boardSize;
    fuzz::CheckRestorable(text, limits);
  }
  return 0;
}
