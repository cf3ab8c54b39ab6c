#pragma once
// The one seeded random source of a world. The mapping from the generator to ranges is our
// own, so the same seed gives the same draws natively and in the browser.

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  void Seed(std::uint32_t seed) { generator_.seed(seed); }
  // Uniform integer in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float value();
  std::uint32_t NextBits() { return static_cast<std::uint32_t>(generator_()); }

 private:
  std::mt19937 generator_{5489u};
};

namespace Random {
int Range(int min, int maxExclusive);
float Range(float min, float max);
float value();
void InitState(std::uint32_t seed);
}  // namespace Random

}  // namespace engine
