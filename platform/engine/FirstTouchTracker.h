#pragma once
// Turns the mouse and touch-screen fingers into the engine's first touch, one phase per frame.
// The first pointer to press owns the touch until it lets go; any other pointer is ignored
// meanwhile. A press and a release that come within one frame still give the game a Began
// frame and then an Ended frame, and a held pointer that did not move reads as Stationary.
// Positions are engine screen pixels (origin at the bottom left, y up).

#include <deque>
#include <optional>

#include "platform/engine/Input.h"

namespace engine {

class FirstTouchTracker {
 public:
  // pointer: any id that tells pointers apart (the mouse and each finger have their own).
  void Press(long pointer, Vector2 position);
  void Move(long pointer, Vector2 position);
  void Release(long pointer, Vector2 position);
  // The owning pointer was lost without a release (e.g. the window lost the focus).
  void Cancel();

  bool held() const { return owner_.has_value(); }
  // The touch of the next frame, or nothing when no pointer is down.
  std::optional<Touch> NextFrame();

 private:
  struct Edge {
    TouchPhase phase;
    Vector2 position;
  };
  std::deque<Edge> edges_;  // began / ended / cancelled, each shown for one frame in order
  std::optional<long> owner_;
  Vector2 position_;
  bool moved_ = false;
};

}  // namespace engine
