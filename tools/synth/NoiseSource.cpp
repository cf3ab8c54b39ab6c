#include "tools/synth/NoiseSource.h"

namespace synth {

// splitmix64: every seed, zero included, gives a full-period, well-mixed sequence.
NoiseSource::NoiseSource(std::uint64_t seed) : state_(seed) {}

double NoiseSource::Unit() {
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

float NoiseSource::Next() { return static_cast<float>(Unit() * 2.0 - 1.0); }

}  // namespace synth
