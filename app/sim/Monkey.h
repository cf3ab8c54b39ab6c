#pragma once
// The monkey: an unlucky, careless player. It presses anywhere on the screen, drags pieces to
// any cell (on the board or off it), presses back, sends the app to the background and brings
// it back, replays in the middle of a game and waits for a moment or a long while, all from
// a seeded random source, so that a run is repeated exactly by its seed. After every step it
// checks what a player relies on (PlayInvariants); the first broken one stops the run.

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace sim {

class SimSession;

class Monkey {
 public:
  Monkey(SimSession& session, std::uint32_t seed) : session_(session), random_(seed) {}

  // Runs `steps` random steps, printing a summary line (or the broken invariant, with the
  // last steps taken); false when an invariant broke.
  bool Run(long long steps, std::ostream& out);

 private:
  // Performs one random action and returns its description.
  std::string Step();
  int Below(int end) { return static_cast<int>(random_() % static_cast<std::uint32_t>(end)); }
  float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

  SimSession& session_;
  std::mt19937 random_;
};

}  // namespace sim
