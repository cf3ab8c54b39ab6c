#pragma once
// The running tweens and delayed calls of one world, as a world extension. Its frame hook
// advances each of them by the frame's real or scaled time. A tween plays the time of the
// frames that begin after it was made: one made during a frame (in an Update, or in a tween's
// own callback while the hook runs) first moves in the next frame. Finished and killed tweens
// are only marked while the hook runs and are dropped from the list after it, so callbacks may
// start and kill tweens freely. Private to the tween library.

#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/tween/TweenState.h"

namespace tween {

class TweenManager {
 public:
  explicit TweenManager(engine::World& world);

  // The current world's manager, made (and hooked into the world) on first use.
  static TweenManager& Current();

  std::shared_ptr<TweenState> Add(std::shared_ptr<TweenState> tween);

  // These act on the tweens that exist when they are called, not on those their callbacks make.
  void KillAll(bool complete);
  void SetAllPaused(bool paused);
  int Kill(const engine::Object* target, bool complete);
  int ActiveCount() const;

 private:
  void Update();

  engine::World& world_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

// Makes a tween of track on target (null: none) in the current world.
TweenHandle StartTween(std::unique_ptr<Track> track, engine::Object* target, float duration);

}  // namespace tween
