/*
 * Works on the shared TweenState through a handle's weak pointer: a call locks it, changes or
 * reads the state and lets go, so a handle does not keep its tween alive. Setters return the same
 * handle even when the state is gone, so chained calls still work on an empty handle.
 */
#include <algorithm>

#include "platform/tween/TweenState.h"

namespace tween {

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto tween = state()) tween->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto tween = state()) tween->delay = std::max(seconds, 0.0f);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto tween = state()) {
    // Negative counts become -1, the endless mark, and 0 becomes 1, so LoopPosition can use loops
    // - 1 as the last index.
    tween->loops = loops < 0 ? -1 : std::max(loops, 1);
    tween->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto tween = state()) tween->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (auto tween = state()) tween->onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (auto tween = state()) tween->ignoreTimeScale = ignore;
  return *this;
}

TweenHandle& TweenHandle::SetLink(engine::Ref<engine::Object> owner) {
  if (auto tween = state()) {
    tween->link = owner;
    // Records that a link was given, even if its object is already gone; TargetGone then ends the
    // tween at its next check.
    tween->hasLink = owner.bound();
  }
  return *this;
}

void TweenHandle::Kill(bool complete) {
  auto tween = state();
  // A sequence's part lives and ends with its sequence.
  if (!tween || tween->nested) return;
  if (complete)
    tween->Complete();
  else
    tween->Stop();
}

void TweenHandle::Pause() {
  if (auto tween = state()) tween->paused = true;
}

void TweenHandle::Play() {
  if (auto tween = state()) tween->paused = false;
}

bool TweenHandle::IsActive() const {
  auto tween = state();
  return tween && tween->alive;
}

bool TweenHandle::IsPlaying() const {
  auto tween = state();
  return tween && tween->alive && !tween->paused;
}

}  // namespace tween
