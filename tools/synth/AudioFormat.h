#pragma once
// The one format every clip of the game is made in: mono float samples at 44.1 kHz, in the
// range -1..1 until they are written out as 16-bit PCM.

#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int SAMPLE_RATE = 44100;

using Signal = std::vector<float>;

inline std::size_t SecondsToSamples(double seconds) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * SAMPLE_RATE + 0.5);
}

}  // namespace synth
