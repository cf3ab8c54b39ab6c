#pragma once
// Our tween library: tweens of transforms, colours and plain values with easing, delays,
// loops, callbacks and sequences, plus delayed calls. Everything runs on real (unscaled) time
// unless SetIgnoreTimeScale(false) makes it follow the world's time scale. A tween whose
// target object is gone ends silently: no further updates, no completion callback.
//
// Tweens live in the current world (a World extension) and are advanced by its frame hook.
// Handles are weak: calling a method on the handle of a finished tween does nothing.

#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"

namespace tween {

using engine::Color;
using engine::Vector3;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, OutBounce };
enum class LoopType { Restart, Yoyo };

// Eased progress for t in [0, 1]. Back eases overshoot by 1.70158.
float Evaluate(Ease ease, float t);

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> state) : state_(state) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // loops = -1 repeats for ever. Yoyo alternates direction: two yoyo loops go there and back.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);
  // true (the default): real time; false: follows the world's time scale.
  TweenHandle& SetIgnoreTimeScale(bool ignore);
  // Ties the tween to an object besides its target: it ends silently when either is gone.
  TweenHandle& SetLink(engine::Ref<engine::Object> owner);

  // Ends the tween; with complete, values jump to their end and OnComplete runs. An endless
  // tween has no end: completing it stops it where it is, without OnComplete. A sequence's
  // part lives and ends with its sequence, so killing it alone does nothing.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  bool IsActive() const;   // not yet finished or killed
  bool IsPlaying() const;  // active and not paused

  std::shared_ptr<TweenState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<TweenState> state_;
};

// Transform tweens (target: the transform's object).
TweenHandle DOMove(engine::Transform* transform, Vector3 end, float duration);
TweenHandle DOMoveX(engine::Transform* transform, float x, float duration);
TweenHandle DOMoveY(engine::Transform* transform, float y, float duration);
TweenHandle DOLocalMove(engine::Transform* transform, Vector3 end, float duration);
TweenHandle DOLocalMoveY(engine::Transform* transform, float y, float duration);
TweenHandle DOScale(engine::Transform* transform, Vector3 end, float duration);
TweenHandle DOScale(engine::Transform* transform, float end, float duration);
// Rotations move each Euler angle straight from its start to its end: 360 is a full turn.
TweenHandle DORotate(engine::Transform* transform, Vector3 endEuler, float duration);
TweenHandle DOLocalRotate(engine::Transform* transform, Vector3 endEuler, float duration);
// Shakes the local rotation around its start: strength in degrees per axis, vibrato shakes a
// second, randomness in degrees (0..180) of direction change; ends back at the start.
TweenHandle DOShakeRotation(engine::Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90);

// Anchored-position tweens of UI widgets (target: the rect).
TweenHandle DOAnchorPos(engine::RectTransform* rect, engine::Vector2 end, float duration);
TweenHandle DOAnchorPosY(engine::RectTransform* rect, float y, float duration);

// Colour tweens (target: the component).
TweenHandle DOColor(engine::SpriteRenderer* renderer, Color end, float duration);
TweenHandle DOFade(engine::SpriteRenderer* renderer, float alpha, float duration);
TweenHandle DOColor(engine::TextMesh* text, Color end, float duration);
TweenHandle DOFade(engine::TextMesh* text, float alpha, float duration);
TweenHandle DOColor(engine::Graphic* graphic, Color end, float duration);
TweenHandle DOFade(engine::Graphic* graphic, float alpha, float duration);

// Value tweens through a getter and setter; the target decides when the tween is gone.
TweenHandle To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
               engine::Ref<engine::Object> target = nullptr);
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
               engine::Ref<engine::Object> target = nullptr);

// Runs callback after delay seconds of real time (unless SetIgnoreTimeScale(false)).
TweenHandle DelayedCall(float delay, std::function<void()> callback, engine::Ref<engine::Object> owner = nullptr);

// A sequence plays its parts on one timeline. Parts handed to it stop playing on their own.
// Build it before it starts playing (it starts in the next frame); parts added later are
// ignored. Its timeline runs at an even pace (linear) unless it is given an ease.
class Sequence {
 public:
  Sequence();
  Sequence& Append(TweenHandle tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // Places a part at an absolute time of the sequence (overlapping is allowed).
  Sequence& Insert(float atSeconds, TweenHandle tween);
  TweenHandle& handle() { return handle_; }
  operator TweenHandle() const { return handle_; }

 private:
  TweenHandle handle_;
};

// Global operations on every tween and delayed call of the current world; they act on those
// that exist when called, not on those their callbacks start.
void KillAll(bool complete = false);
void PauseAll();
void PlayAll();
// Kills the tweens whose target or link is this object, or a component of it.
int Kill(const engine::Object* target, bool complete = false);
int ActiveCount();

}  // namespace tween
