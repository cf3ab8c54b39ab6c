/*
 * Keeps box colliders listed in the current world's registry from Awake to OnDestroy and casts
 * rays against that list. Raycast turns the ray into a segment, moves it into the local space of
 * each eligible collider, where the box is axis-aligned, and keeps the nearest entry. Rotation and
 * scale therefore need no special handling in the box test.
 */
#include "platform/engine/Physics2D.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Registry.h"

namespace engine {

void BoxCollider2D::Awake() { CurrentRegistry().colliders.Add(this); }
void BoxCollider2D::OnDestroy() { CurrentRegistry().colliders.Remove(this); }

namespace {

// Entry parameter in [0, 1] of the segment a->b into the box, or a value > 1 when it misses.
float SegmentEntry(Vector2 a, Vector2 b, Vector2 boxMin, Vector2 boxMax) {
  // Narrows [enter, leave] by the span in which the segment lies between the box's sides on each
  // axis. From (0,0) to (10,0) against x 4..6, y -1..1, the x axis gives 0.4..0.6; y has no
  // movement but starts inside, so the result is 0.4.
  float enter = 0, leave = 1;
  const float start[2] = {a.x, a.y}, delta[2] = {b.x - a.x, b.y - a.y};
  const float low[2] = {boxMin.x, boxMin.y}, high[2] = {boxMax.x, boxMax.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (delta[axis] == 0) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return 2;
      continue;
    }
    float t0 = (low[axis] - start[axis]) / delta[axis];
    float t1 = (high[axis] - start[axis]) / delta[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return 2;
  }
  return enter;
}

}  // namespace

namespace Physics2D {

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  float length = direction.Length();
  // A zero direction shrinks the ray to a point, which can still hit a box that contains the
  // origin.
  Vector2 unit = length > 0 ? direction * (1 / length) : Vector2{};
  distance = std::max(distance, 0.0f);
  Vector2 end = origin + unit * distance;

  RaycastHit2D best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (BoxCollider2D* collider : CurrentRegistry().colliders.items()) {
    if (!collider->isActiveAndEnabled()) continue;
    const int layer = collider->gameObject()->layer();
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined.
    if (layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) & (1u << layer)) == 0) continue;
    const Affine2D toWorld = collider->transform()->localToWorld();
    // Scaled to nothing on an axis, the box covers no area; its inverse would map every point onto it.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) continue;
    Affine2D toLocal = toWorld.Inverse();
    Vector2 half = collider->size * 0.5f;
    // An affine map keeps proportions along a line, so the local parameter also holds in the
    // world: 0.4 of a ray of length 10 is a hit at distance 4.
    float t = SegmentEntry(toLocal.Apply(origin), toLocal.Apply(end), collider->offset - half, collider->offset + half);
    if (t > 1) continue;
    float hitDistance = t * distance;
    // The strict comparison leaves a tie with the collider listed earlier.
    if (hitDistance < bestDistance) {
      bestDistance = hitDistance;
      best.collider = collider;
      best.distance = hitDistance;
      best.point = origin + unit * hitDistance;
    }
  }
  return best;
}

}  // namespace Physics2D

}  // namespace engine
