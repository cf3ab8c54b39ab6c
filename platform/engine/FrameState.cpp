// Free-function accessors for the current world's time, input and random source.
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {

namespace Time {
float deltaTime() { return World::Current().time().deltaTime; }
float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
double time() { return World::Current().time().time; }
double unscaledTime() { return World::Current().time().unscaledTime; }
float timeScale() { return World::Current().time().timeScale; }
// Writes straight into the current world's clock; no range is checked.
void set_timeScale(float scale) { World::Current().time().timeScale = scale; }
long frameCount() { return World::Current().time().frameCount; }
}  // namespace Time

// Replaces the last frame's input whole, so a key or touch that is not passed again is gone.
// Withholding also ends here: it lasts at most until the next frame begins.
void InputState::BeginFrame(std::vector<Touch> touches, std::set<KeyCode> keysDown, std::string typedText) {
  touches_ = std::move(touches);
  keysDown_ = std::move(keysDown);
  typedText_ = std::move(typedText);
  withheld_ = false;
}

namespace Input {
int touchCount() {
  const InputState& input = World::Current().input();
  // Withheld input reads as no touches, so loops over touchCount() do nothing.
  return input.withheld() ? 0 : static_cast<int>(input.touches().size());
}
// at() throws for an index outside the list, so callers stay below touchCount().
Touch GetTouch(int index) { return World::Current().input().touches().at(static_cast<size_t>(index)); }
bool GetKeyDown(KeyCode key) {
  const InputState& input = World::Current().input();
  return !input.withheld() && input.keyDown(key);
}
const std::string& inputString() { return World::Current().input().typedText(); }
}  // namespace Input

// Multiply-shift keeps the draw unbiased enough for game use and identical on every platform,
// unlike the standard distributions, whose algorithms differ between library implementations.
int RandomSource::Range(int min, int maxExclusive) {
  // An empty or reversed range gives min without a draw, so the random sequence does not advance.
  if (maxExclusive <= min) return min;
  // Widened to 64 bits first, because the span of two ints can exceed an int: -2147483648 to
  // 2147483647 is 4294967295.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Scales a 32-bit draw to 0..span-1. For Range(1, 7) the span is 6: a draw of 2147483648 gives 3
  // and so 4, and the largest draw gives 5 and so 6.
  std::uint64_t draw = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw));
}

// Divides by the largest 32-bit value, so both 0 and 1 can come out.
float RandomSource::value() { return static_cast<float>(NextBits() / 4294967295.0); }

// Unlike the int version, max itself can be returned.
float RandomSource::Range(float min, float max) { return min + (max - min) * value(); }

namespace Random {
int Range(int min, int maxExclusive) { return World::Current().random().Range(min, maxExclusive); }
float Range(float min, float max) { return World::Current().random().Range(min, max); }
float value() { return World::Current().random().value(); }
void InitState(std::uint32_t seed) { World::Current().random().Seed(seed); }
}  // namespace Random

}  // namespace engine
