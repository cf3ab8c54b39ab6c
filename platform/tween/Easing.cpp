/*
 * Turns a tween's linear progress into eased progress that starts at 0 and ends at 1. Out curves
 * are the In curves mirrored through u = 1 - t.
 */
#include <algorithm>

#include "platform/tween/Tween.h"

namespace tween {
namespace {

constexpr float kBackOvershoot = 1.70158f;

// Four parabolas that meet where the value reaches 1: at t = 1 / 2.75 the first gives 1 and the
// second 0.25 + 0.75.
float OutBounce(float t) {
  constexpr float kStrength = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1 / kSpan) return kStrength * t * t;
  if (t < 2 / kSpan) {
    t -= 1.5f / kSpan;
    return kStrength * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kStrength * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kStrength * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float u = 1 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    // Dips below 0 on the way, to about -0.088 at t = 0.5; OutBack likewise passes 1.
    case Ease::InBack: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Ease::OutBack: return 1 - u * u * ((kBackOvershoot + 1) * u - kBackOvershoot);
    case Ease::OutBounce: return OutBounce(t);
  }
  return t;
}

}  // namespace tween
