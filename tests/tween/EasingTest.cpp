/*
 * Checks the easing curves as pure functions by calling Evaluate directly, with no tween or world
 * involved. The ends are checked for every listed ease, then worked values in between, then how
 * far the back eases leave the range from 0 to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/tween/Tween.h"

namespace {

using tween::Ease;
using tween::Evaluate;

// Kept by hand: an ease added to the enum is not covered until it is listed here too.
const std::vector<Ease> kAllEases = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad,
                                     Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InBack,
                                     Ease::OutBack,   Ease::OutBounce};

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease ease : kAllEases) {
    EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0) << static_cast<int>(ease);
    EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1) << static_cast<int>(ease);
  }
}

TEST(EasingTest, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The in-out eases are two half-size curves: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at 0.25 and
  // the mirrored 1 - 0.125 at 0.75. The bounce points fall on three different arcs.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.8f, 0.94f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EasingTest, BackEasesOvershootByTenPercent) {
  float lowest = 0, highest = 0;
  // The extremes lie at no round t, so the curve is sampled in steps of a thousandth, close enough
  // for the tolerance below.
  for (int i = 0; i <= 1000; ++i) {
    float t = static_cast<float>(i) / 1000;
    lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    highest = std::max(highest, Evaluate(Ease::OutBack, t));
  }
  EXPECT_NEAR(lowest, -0.1f, 1e-3);
  EXPECT_NEAR(highest, 1.1f, 1e-3);
}

}  // namespace
