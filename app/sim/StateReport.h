#pragma once
// The `state` line of the sim: one JSON object describing the running game as the player and
// a tester see it — scene and variant, the board's cells and jewels, the offered pieces, the
// score and flags, the board tokens, the sounds played since the previous report and the
// music. Parts of the game that a scene lacks read as their empty form.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Json.h"
#include "platform/engine/World.h"

namespace sim {

// Seconds and volumes to a thousandth, so reports read cleanly and compare exactly.
double Rounded(double value);

class StateReporter {
 public:
  // `played`: every sound the platform started so far, in order; the report lists the new ones.
  engine::Json Report(engine::World& world, const std::vector<engine::PlayedSound>& played);

 private:
  std::size_t soundsReported_ = 0;
};

}  // namespace sim
