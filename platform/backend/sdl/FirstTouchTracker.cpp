/*
 * Reduces several pointers to one touch, reported once per frame. The first pointer down owns the
 * touch until its release or a cancel, and others are ignored meanwhile; presses and ends queue as
 * edges, while movement only updates the latest position.
 */
#include "platform/backend/sdl/FirstTouchTracker.h"

namespace sdl {

void FirstTouchTracker::Press(long pointer, engine::Vector2 position) {
  if (owner_) return;
  owner_ = pointer;
  position_ = position;
  moved_ = false;
  edges_.push_back({engine::TouchPhase::Began, position});
}

void FirstTouchTracker::Move(long pointer, engine::Vector2 position) {
  if (owner_ != pointer) return;
  position_ = position;
  moved_ = true;
}

void FirstTouchTracker::Release(long pointer, engine::Vector2 position) {
  if (owner_ != pointer) return;
  owner_.reset();
  position_ = position;
  moved_ = false;
  edges_.push_back({engine::TouchPhase::Ended, position});
}

void FirstTouchTracker::Cancel() {
  if (!owner_) return;
  owner_.reset();
  moved_ = false;
  edges_.push_back({engine::TouchPhase::Canceled, position_});
}

std::optional<engine::Touch> FirstTouchTracker::NextFrame() {
  if (!edges_.empty()) {
    // One edge leaves per frame, so a press and release between two frames still give Began, then
    // Ended a frame later.
    Edge edge = edges_.front();
    edges_.pop_front();
    return engine::Touch{0, edge.position, edge.phase};
  }
  if (!owner_) return std::nullopt;
  engine::TouchPhase phase = moved_ ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary;
  moved_ = false;
  return engine::Touch{0, position_, phase};
}

}  // namespace sdl
