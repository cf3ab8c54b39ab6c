#pragma once
// The `state` line of the sim: one JSON object describing the running game as the player and
// a tester see it — scene and variant, the board's cells and jewels, the offered pieces, the
// score and flags, the board tokens, the sounds played since the previous report and the
// music. Parts of the game that a scene lacks read as their empty form.

#include <cstddef>
#include <string>

#include "platform/engine/Json.h"

namespace sim {

class SimSession;

// Seconds and volumes to a thousandth, so reports read cleanly and compare exactly.
double Rounded(double value);

class StateReporter {
 public:
  engine::Json Report(SimSession& session);

 private:
  std::size_t soundsReported_ = 0;
};

}  // namespace sim
