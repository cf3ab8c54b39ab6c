#pragma once
// One tween's settings and playback, shared by the manager that advances it (or the sequence
// that holds it) and, weakly, by its handles. What the tween animates is a Track: it captures
// the start values from the live target when the tween starts playing and writes the value
// for an eased progress. A delayed call is a tween with no track: it only waits, then completes.
// Private to the tween library.

#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace tween {

// Frame times are floats, so their sum drifts: six frames of 1/60 s may add up to a hair under
// 0.1 s. A delay, loop or duration counts as reached once the time played comes within this
// margin of it, so that a timer fires in the frame where the time accumulated reaches its length.
constexpr double kTimeEpsilon = 1e-5;

class Track {
 public:
  virtual ~Track() = default;
  // Reads the start values; target is the tween's live target (null when it has none).
  virtual void Capture(engine::Object* target) = 0;
  // Writes the value at eased progress: 0 is the start, 1 the end; back eases overshoot.
  virtual void Apply(engine::Object* target, float progress) = 0;
  // A new loop begins: from the start again (restart) or turning back (yoyo).
  virtual void BeginLoop(bool /*restart*/) {}
  // The tween is over: finished, killed or its target gone.
  virtual void End() {}
};

// Transform tweens target the transform's object, which owns the transform.
inline engine::Transform& TransformOf(engine::Object* target) {
  return *static_cast<engine::GameObject*>(target)->transform();
}

struct TweenState {
  std::unique_ptr<Track> track;  // null for a delayed call
  engine::Ref<engine::Object> target;
  engine::Ref<engine::Object> link;
  // A Ref reads null both before it is set and after its object is gone, hence the flags.
  bool hasTarget = false;
  bool hasLink = false;

  float duration = 0;  // one loop, after the delay
  float delay = 0;
  int loops = 1;       // -1: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = true;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  long firstFrame = 0;     // the first frame whose time the tween plays
  double delayElapsed = 0;
  double elapsed = 0;      // time played since the delay ended, all loops together
  int loop = 0;            // the loop the track last showed
  bool started = false;    // the delay is over and the start values are captured
  bool paused = false;
  bool alive = true;
  bool finishing = false;  // landing on its end; a second Complete from a callback does nothing
  bool nested = false;     // a part of a sequence, which plays it

  bool Finite() const { return loops >= 0 || duration <= 0; }
  double TotalDuration() const { return duration <= 0 ? 0.0 : static_cast<double>(duration) * loops; }
  bool TargetGone() const { return (hasTarget && !target) || (hasLink && !link); }

  // One frame of dt seconds: the delay, then playback; completes at the end.
  void Advance(float dt);
  // Ends the delay: captures the start values. False (and ended silently) when the target is gone.
  bool Begin();
  // Shows the value at `elapsed`, passing through the ends of the loops it crosses.
  // False when the tween ended meanwhile (its target gone, or killed from a callback).
  bool Render();
  // Lands on the end and completes; an endless tween has no end and just stops where it is.
  void Complete();
  // Ends silently: no further writes, no callback.
  void Stop();

 private:
  float LoopPosition(double time, int& loopIndex) const;
  float EasedProgress(int loopIndex, float position) const;
  void ShowAndReport(bool done);
  void Finish();
};

}  // namespace tween
