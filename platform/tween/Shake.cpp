// Rotation shakes. The shake is a row of swings around the start angles, drawn from the world's
// seeded random source when the shake is made, so a seed replays it exactly. Each swing turns
// the other way from the one before with a strength that fades to nothing; randomness is how
// far, in degrees, a swing's direction may stray from a clean reversal (per axis that scales
// the swing by the cosine of the stray, and past 90 degrees it may keep the same side). The
// last point is the start itself, so the shake always ends where it began.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "platform/engine/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenState.h"

namespace tween {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

std::vector<Vector3> DrawSwings(float duration, Vector3 strength, int vibrato, float randomness,
                                engine::RandomSource& random) {
  int count = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  float side = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
  auto swing = [&](float axisStrength, float fade) {
    return axisStrength * fade * side * std::cos(random.Range(-randomness, randomness) * kDegreesToRadians);
  };
  std::vector<Vector3> swings;
  swings.reserve(static_cast<size_t>(count));
  for (int i = 0; i + 1 < count; ++i) {
    float fade = 1 - static_cast<float>(i) / static_cast<float>(count - 1);
    float x = swing(strength.x, fade);
    float y = swing(strength.y, fade);
    float z = swing(strength.z, fade);
    swings.push_back({x, y, z});
    side = -side;
  }
  swings.push_back({});
  return swings;
}

class ShakeTrack final : public Track {
 public:
  explicit ShakeTrack(std::vector<Vector3> swings) : swings_(std::move(swings)) {}

  void Capture(engine::Object* target) override { start_ = TransformOf(target).localEulerAngles(); }

  void Apply(engine::Object* target, float progress) override {
    float along = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(swings_.size());
    size_t index = std::min(static_cast<size_t>(along), swings_.size() - 1);
    float within = along - static_cast<float>(index);
    float smooth = within * within * (3 - 2 * within);
    Vector3 from = index == 0 ? Vector3{} : swings_[index - 1];
    TransformOf(target).set_localEulerAngles(start_ + engine::Lerp(from, swings_[index], smooth));
  }

 private:
  std::vector<Vector3> swings_;
  Vector3 start_;
};

}  // namespace

TweenHandle DOShakeRotation(engine::Transform* transform, float duration, Vector3 strength, int vibrato,
                            float randomness) {
  assert(transform && "a shake needs a transform");
  auto swings = DrawSwings(duration, strength, vibrato, randomness, engine::World::Current().random());
  return StartTween(std::make_unique<ShakeTrack>(std::move(swings)), transform->gameObject(), duration);
}

}  // namespace tween
