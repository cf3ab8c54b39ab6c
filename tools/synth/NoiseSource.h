#pragma once
// White noise from a fixed seed. The generator and its mapping to -1..1 are our own, so a
// recipe gives the same bytes on every machine and every run.

#include <cstdint>

namespace synth {

class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed);
  // Uniform in [-1, 1).
  float Next();
  // Uniform in [0, 1).
  double Unit();

 private:
  std::uint64_t state_;
};

}  // namespace synth
