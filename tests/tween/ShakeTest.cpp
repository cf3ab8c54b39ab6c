/*
 * Plays a rotation shake to its end and judges the z angles it passed through. ShakeAngles starts
 * the tween in the current world, steps until the completion callback and returns one angle a
 * frame. One test measures the width and the turns of that list, the other compares whole lists
 * between worlds of equal and different seeds.
 */
#include <cmath>
#include <vector>

#include "TweenWorld.h"

namespace {

using engine::Vector3;

class ShakeTest : public TweenWorld {
 protected:
  // The z angle of a shaken transform in every frame of a 1.5 s shake after a 0.2 s delay.
  std::vector<float> ShakeAngles(Vector3 start = {}) {
    auto* transform = MakeTransform();
    transform->set_localEulerAngles(start);
    bool completed = false;
    tween::DOShakeRotation(transform, 1.5f, {0, 0, 10}, 10, 90).SetDelay(0.2f).OnComplete([&] { completed = true; });
    std::vector<float> angles;
    // The cap of 1000 frames ends the loop when the callback does not come; the check after it
    // then reports the failure.
    while (!completed && angles.size() < 1000) {
      world_->Step(kFrame);
      angles.push_back(transform->localEulerAngles().z);
      EXPECT_EQ(transform->localEulerAngles().x, start.x) << "no strength about x";
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(transform->localEulerAngles(), start) << "the shake ends where it began";
    return angles;
  }
};

TEST_F(ShakeTest, SwingsWithinItsStrengthAndEndsAtTheStartRotation) {
  // With a strength of 10 around 45, z should stay between 35 and 55, clear of any wrap at 0 or
  // 360 degrees.
  const Vector3 start{5, 0, 45};
  std::vector<float> angles = ShakeAngles(start);
  EXPECT_EQ(angles.size(), 102u) << "0.2 s of delay, then 1.5 s of shaking";
  float widest = 0;
  int turns = 0;
  for (size_t i = 0; i < angles.size(); ++i) {
    widest = std::max(widest, std::abs(angles[i] - start.z));
    // A turn is a change of sign between neighbouring steps: 45, 47, 46 gives -1 * 2 < 0. Frames
    // in which nothing moves give 0 and do not count.
    if (i >= 2 && (angles[i] - angles[i - 1]) * (angles[i - 1] - angles[i - 2]) < 0) ++turns;
  }
  EXPECT_LE(widest, 10 + 1e-4);
  EXPECT_GT(widest, 2) << "it does shake";
  EXPECT_GE(turns, 6) << "back and forth, many times";
}

TEST_F(ShakeTest, TheSameSeedShakesTheSameWay) {
  // The seed is handed over when a world is made, so each run gets a new world.
  MakeWorld(77);
  std::vector<float> first = ShakeAngles();
  MakeWorld(77);
  std::vector<float> again = ShakeAngles();
  MakeWorld(78);
  std::vector<float> other = ShakeAngles();
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

}  // namespace
