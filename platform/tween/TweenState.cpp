/*
 * Plays one tween: Advance uses up the delay, Begin captures the start, Render writes the value
 * and Finish ends it. Complete jumps to the end along the same path. Since tracks and callbacks
 * may kill the tween, alive is checked again after they run.
 */
#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cmath>

namespace tween {

void TweenState::Advance(float dt) {
  double step = dt;
  if (!started) {
    delayElapsed += dt;
    if (delayElapsed + kTimeEpsilon < delay) return;
    // The part of this frame after the delay already counts as playing time.
    step = std::max(0.0, delayElapsed - delay);
    if (!Begin()) return;
  }
  elapsed += step;
  bool done = Finite() && elapsed + kTimeEpsilon >= TotalDuration();
  if (done) elapsed = TotalDuration();
  ShowAndReport(done);
}

bool TweenState::Begin() {
  if (TargetGone()) {
    Stop();
    return false;
  }
  if (track) track->Capture(target.get());
  started = true;
  return true;
}

float TweenState::LoopPosition(double time, int& loopIndex) const {
  if (duration <= 0) {
    loopIndex = std::max(loops, 1) - 1;
    return 1;
  }
  double completedLoops = std::floor((time + kTimeEpsilon) / duration);
  // The very end belongs to the last loop, not to a new one: 3 loops of 0.5 s at 1.5 s give index
  // 2, position 1.
  if (loops >= 0 && completedLoops >= loops) {
    loopIndex = loops - 1;
    return 1;
  }
  loopIndex = static_cast<int>(completedLoops);
  // With loops of 0.5 s, 1.2 s gives index 2 and position 0.4. The margin can count a loop
  // slightly early, making this negative, hence the clamp.
  return static_cast<float>(std::clamp((time - completedLoops * duration) / duration, 0.0, 1.0));
}

float TweenState::EasedProgress(int loopIndex, float position) const {
  // Odd loops run backwards, so two yoyo loops finish at the start value.
  bool goingBack = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  return Evaluate(ease, goingBack ? 1 - position : position);
}

bool TweenState::Render() {
  if (TargetGone()) {
    Stop();
    return false;
  }
  if (!track) return true;
  int toLoop = 0;
  float position = LoopPosition(elapsed, toLoop);
  // Each loop left behind is shown at its end first: a sequence fires what lies there.
  while (loop < toLoop) {
    track->Apply(target.get(), EasedProgress(loop, 1));
    if (!alive) return false;
    ++loop;
    track->BeginLoop(loopType == LoopType::Restart);
    if (!alive) return false;
  }
  loop = toLoop;
  track->Apply(target.get(), EasedProgress(loop, position));
  return alive;
}

void TweenState::ShowAndReport(bool done) {
  if (!Render()) return;
  if (onUpdate) {
    onUpdate();
    if (!alive) return;
  }
  if (done) Finish();
}

void TweenState::Complete() {
  if (!alive || finishing) return;
  if (!Finite()) {
    Stop();
    return;
  }
  finishing = true;
  if (!started && !Begin()) return;
  elapsed = TotalDuration();
  ShowAndReport(true);
}

void TweenState::Stop() {
  if (!alive) return;
  alive = false;
  if (track) track->End();
}

void TweenState::Finish() {
  // Stopping first makes a Kill or Complete from the callback do nothing.
  Stop();
  // Moved out first: the callback may give this tween a new OnComplete.
  auto callback = std::move(onComplete);
  if (callback) callback();
}

}  // namespace tween
