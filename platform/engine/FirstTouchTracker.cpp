/*
 * Splits pointer events in two: presses, releases and cancels queue as edges, while movement only
 * updates the latest position. NextFrame shows one queued edge per call and reports the held state
 * once the queue is empty.
 */
#include "platform/engine/FirstTouchTracker.h"

namespace engine {

void FirstTouchTracker::Press(long pointer, Vector2 position) {
  if (owner_) return;
  owner_ = pointer;
  position_ = position;
  moved_ = false;
  edges_.push_back({TouchPhase::Began, position});
}

void FirstTouchTracker::Move(long pointer, Vector2 position) {
  // An empty owner_ equals no pointer, so hovering without a press is ignored too.
  if (owner_ != pointer) return;
  position_ = position;
  moved_ = true;
}

void FirstTouchTracker::Release(long pointer, Vector2 position) {
  if (owner_ != pointer) return;
  owner_.reset();
  position_ = position;
  moved_ = false;
  edges_.push_back({TouchPhase::Ended, position});
}

void FirstTouchTracker::Cancel() {
  if (!owner_) return;
  owner_.reset();
  moved_ = false;
  edges_.push_back({TouchPhase::Canceled, position_});
}

std::optional<Touch> FirstTouchTracker::NextFrame() {
  if (!edges_.empty()) {
    Edge edge = edges_.front();
    edges_.pop_front();
    // moved_ is left set, so a move made while an edge waits shows as Moved in a later frame.
    return Touch{0, edge.position, edge.phase};
  }
  if (!owner_) return std::nullopt;
  TouchPhase phase = moved_ ? TouchPhase::Moved : TouchPhase::Stationary;
  moved_ = false;
  return Touch{0, position_, phase};
}

}  // namespace engine
