// The tweens of transforms, colours and plain values, and delayed calls. Each track reaches its
// object only through the tween's target Ref, which the tween checks before every write.

#include <cassert>
#include <type_traits>

#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenState.h"

namespace tween {
namespace {

using engine::Transform;

// A Vector3 property of a transform, read and written through plain functions.
struct TransformProperty {
  // Plain function pointers suffice because the lambdas below capture nothing, which also lets the
  // property constants be constexpr.
  Vector3 (*get)(const Transform&);
  void (*set)(Transform&, Vector3);
};

constexpr TransformProperty kPosition{[](const Transform& t) { return t.position(); },
                                      [](Transform& t, Vector3 v) { t.set_position(v); }};
constexpr TransformProperty kLocalPosition{[](const Transform& t) { return t.localPosition(); },
                                           [](Transform& t, Vector3 v) { t.set_localPosition(v); }};
constexpr TransformProperty kLocalScale{[](const Transform& t) { return t.localScale(); },
                                        [](Transform& t, Vector3 v) { t.set_localScale(v); }};
constexpr TransformProperty kLocalRotation{[](const Transform& t) { return t.localEulerAngles(); },
                                           [](Transform& t, Vector3 v) { t.set_localEulerAngles(v); }};
// World angles are the local ones plus every parent's.
constexpr TransformProperty kRotation{[](const Transform& t) { return t.eulerAngles(); },
                                      [](Transform& t, Vector3 v) {
                                        // Takes the parent's angles off to get the local ones: a
                                        // world angle of 90 under a parent at 30 is stored as 60.
                                        // The parent is read at each write, so its turning during
                                        // the tween is allowed for.
                                        t.set_localEulerAngles(t.parent() ? v - t.parent()->eulerAngles() : v);
                                      }};

// Selects the components a track writes; a component left false is not touched.
struct Axes {
  bool x = true, y = true, z = true;
};
constexpr Axes kAllAxes{};
constexpr Axes kOnlyX{true, false, false};
constexpr Axes kOnlyY{false, true, false};

// Moves the chosen axes of a transform property; the other axes keep whatever they hold, so
// that tweens of x and of y can run side by side. Euler angles go straight from start to end:
// a tween to 360 makes a full turn.
class TransformTrack final : public Track {
 public:
  TransformTrack(TransformProperty property, Vector3 end, Axes axes) : property_(property), end_(end), axes_(axes) {}

  // Called from Begin once the delay is over, so the tween starts from where the transform is
  // then, not from where it was when the tween was made. Restarted loops reuse this same start.
  void Capture(engine::Object* target) override { start_ = property_.get(TransformOf(target)); }

  void Apply(engine::Object* target, float progress) override {
    Transform& transform = TransformOf(target);
    // Read afresh for each write, because the setter takes the whole vector. With an x and a y
    // tween on one transform, each puts back the other's latest value instead of an old one.
    Vector3 value = property_.get(transform);
    Vector3 between = engine::Lerp(start_, end_, progress);
    if (axes_.x) value.x = between.x;
    if (axes_.y) value.y = between.y;
    if (axes_.z) value.z = between.z;
    property_.set(transform, value);
  }

 private:
  TransformProperty property_;
  Vector3 start_;
  Vector3 end_;
  Axes axes_;
};

// The target is the game object, not the transform, because TransformOf casts the target back to a
// GameObject. A transform track started with another kind of target would break that cast.
TweenHandle PlayTransform(Transform* transform, TransformProperty property, Vector3 end, Axes axes, float duration) {
  assert(transform && "a tween needs a transform");
  return StartTween(std::make_unique<TransformTrack>(property, end, axes), transform->gameObject(), duration);
}

// The colour of a renderer or widget; a fade moves only the alpha and leaves the tint alone.
template <class Painted>
class ColorTrack final : public Track {
 public:
  ColorTrack(Color end, bool alphaOnly) : end_(end), alphaOnly_(alphaOnly) {}

  // The cast is valid because PlayColor and PlayFade hand StartTween the same Painted pointer that
  // the track is made for. Keep the two types in step when adding a new kind of component.
  void Capture(engine::Object* target) override { start_ = static_cast<Painted*>(target)->color; }

  void Apply(engine::Object* target, float progress) override {
    Color& color = static_cast<Painted*>(target)->color;
    Color between = engine::Lerp(start_, end_, progress);
    // In a fade, red, green and blue are left as they are now, so other code may change the tint
    // while the fade runs.
    if (alphaOnly_)
      color.a = between.a;
    else
      color = between;
  }

 private:
  Color start_;
  Color end_;
  bool alphaOnly_;
};

// The component itself is the target, so Kill finds the tween through the component and, by way of
// BelongsTo, through its game object.
template <class Painted>
TweenHandle PlayColor(Painted* painted, Color end, float duration) {
  assert(painted && "a colour tween needs a component");
  return StartTween(std::make_unique<ColorTrack<Painted>>(end, false), painted, duration);
}

template <class Painted>
TweenHandle PlayFade(Painted* painted, float alpha, float duration) {
  assert(painted && "a fade needs a component");
  // Only the alpha of this colour counts; the three ones are fillers that an alpha-only track does
  // not write.
  return StartTween(std::make_unique<ColorTrack<Painted>>(Color{1, 1, 1, alpha}, true), painted, duration);
}

// The anchored position of a UI widget; the axes not chosen keep whatever they hold.
class AnchorTrack final : public Track {
 public:
  AnchorTrack(engine::Vector2 end, Axes axes) : end_(end), axes_(axes) {}

  void Capture(engine::Object* target) override { start_ = static_cast<engine::RectTransform*>(target)->anchoredPosition; }

  void Apply(engine::Object* target, float progress) override {
    engine::Vector2& value = static_cast<engine::RectTransform*>(target)->anchoredPosition;
    // Progress is not clamped, so back eases can overshoot: from 10 to 30, progress 0.5 gives 20
    // and 1.1 gives 32.
    if (axes_.x) value.x = start_.x + (end_.x - start_.x) * progress;
    if (axes_.y) value.y = start_.y + (end_.y - start_.y) * progress;
  }

 private:
  engine::Vector2 start_;
  engine::Vector2 end_;
  Axes axes_;
};

TweenHandle PlayAnchor(engine::RectTransform* rect, engine::Vector2 end, Axes axes, float duration) {
  assert(rect && "an anchored-position tween needs a rect");
  return StartTween(std::make_unique<AnchorTrack>(end, axes), rect, duration);
}

// A value behind a getter and setter; integers round half to even like the rest of the game.
template <class Value>
class ValueTrack final : public Track {
 public:
  // The end is kept as a float so that the same interpolation serves both int and float values.
  ValueTrack(std::function<Value()> getter, std::function<void(Value)> setter, Value end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(static_cast<float>(end)) {}

  // The getter is read only here; later writes do not look at the current value, so changes made
  // elsewhere are overwritten. The target is not used, which lets these tweens run without one.
  void Capture(engine::Object*) override { start_ = static_cast<float>(getter_()); }

  void Apply(engine::Object*, float progress) override {
    // An int going from 0 to 5 is 2.5 halfway and is set as 2. The setter runs on every write,
    // even when rounding gives the same integer as before.
    float between = start_ + (end_ - start_) * progress;
    if constexpr (std::is_same_v<Value, int>)
      setter_(engine::RoundToInt(between));
    else
      setter_(between);
  }

 private:
  // Both functions live as long as the track, so whatever they capture by pointer or reference
  // must last as long as the tween plays, or be covered by its target or link.
  std::function<Value()> getter_;
  std::function<void(Value)> setter_;
  float start_ = 0;
  float end_;
};

template <class Value>
TweenHandle PlayValue(std::function<Value()> getter, std::function<void(Value)> setter, Value end, float duration,
                      engine::Ref<engine::Object> target) {
  // A null target here means that none was given, and StartTween then leaves hasTarget false.
  // Callers must turn away a target that is already gone, since the raw pointer can no longer show
  // the difference.
  return StartTween(std::make_unique<ValueTrack<Value>>(std::move(getter), std::move(setter), end), target.get(), duration);
}

}  // namespace

TweenHandle DOMove(Transform* transform, Vector3 end, float duration) {
  return PlayTransform(transform, kPosition, end, kAllAxes, duration);
}
TweenHandle DOMoveX(Transform* transform, float x, float duration) {
  // The zeros are placeholders: kOnlyX keeps Apply from writing y and z.
  return PlayTransform(transform, kPosition, {x, 0, 0}, kOnlyX, duration);
}
TweenHandle DOMoveY(Transform* transform, float y, float duration) {
  return PlayTransform(transform, kPosition, {0, y, 0}, kOnlyY, duration);
}
TweenHandle DOLocalMove(Transform* transform, Vector3 end, float duration) {
  return PlayTransform(transform, kLocalPosition, end, kAllAxes, duration);
}
TweenHandle DOLocalMoveY(Transform* transform, float y, float duration) {
  return PlayTransform(transform, kLocalPosition, {0, y, 0}, kOnlyY, duration);
}
TweenHandle DOScale(Transform* transform, Vector3 end, float duration) {
  return PlayTransform(transform, kLocalScale, end, kAllAxes, duration);
}
TweenHandle DOScale(Transform* transform, float end, float duration) {
  return PlayTransform(transform, kLocalScale, {end, end, end}, kAllAxes, duration);
}
// The angles are not wrapped to the shorter way round: a start read as 350 with an end of 10 turns
// back through 340 degrees, not on through 20.
TweenHandle DORotate(Transform* transform, Vector3 endEuler, float duration) {
  return PlayTransform(transform, kRotation, endEuler, kAllAxes, duration);
}
TweenHandle DOLocalRotate(Transform* transform, Vector3 endEuler, float duration) {
  return PlayTransform(transform, kLocalRotation, endEuler, kAllAxes, duration);
}

TweenHandle DOAnchorPos(engine::RectTransform* rect, engine::Vector2 end, float duration) {
  return PlayAnchor(rect, end, kAllAxes, duration);
}
TweenHandle DOAnchorPosY(engine::RectTransform* rect, float y, float duration) {
  return PlayAnchor(rect, {0, y}, kOnlyY, duration);
}

TweenHandle DOColor(engine::SpriteRenderer* renderer, Color end, float duration) {
  return PlayColor(renderer, end, duration);
}
TweenHandle DOFade(engine::SpriteRenderer* renderer, float alpha, float duration) {
  return PlayFade(renderer, alpha, duration);
}
TweenHandle DOColor(engine::TextMesh* text, Color end, float duration) { return PlayColor(text, end, duration); }
TweenHandle DOFade(engine::TextMesh* text, float alpha, float duration) { return PlayFade(text, alpha, duration); }
// Painted is the declared pointer type, so any widget derived from Graphic is both stored and cast
// back as a Graphic.
TweenHandle DOColor(engine::Graphic* graphic, Color end, float duration) { return PlayColor(graphic, end, duration); }
TweenHandle DOFade(engine::Graphic* graphic, float alpha, float duration) {
  return PlayFade(graphic, alpha, duration);
}

TweenHandle To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
               engine::Ref<engine::Object> target) {
  // An unset Ref and one whose object is gone both read null; bound() tells them apart. Without
  // this test a gone target would pass for no target, and the setter would go on being called.
  if (target.bound() && !target) return TweenHandle();  // its object is already gone
  return PlayValue(std::move(getter), std::move(setter), end, duration, target);
}
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
               engine::Ref<engine::Object> target) {
  // The empty handle returned here accepts chained setters without effect and reports itself
  // inactive.
  if (target.bound() && !target) return TweenHandle();
  return PlayValue(std::move(getter), std::move(setter), end, duration, target);
}

TweenHandle DelayedCall(float delay, std::function<void()> callback, engine::Ref<engine::Object> owner) {
  if (owner.bound() && !owner) return TweenHandle();  // its owner is already gone: never fires
  // The wait is passed as the duration, not as the tween's delay, so a later SetDelay adds to it:
  // 2 s with SetDelay(1) fires after 3 s. SetLoops multiplies the wait, but the callback still
  // runs once. A zero wait fires in the next frame, not inside this call.
  TweenHandle handle = StartTween(nullptr, owner.get(), delay);
  // Setting the callback after the start is early enough, because a tween is not advanced in the
  // frame that made it.
  handle.OnComplete(std::move(callback));
  return handle;
}

}  // namespace tween
