#pragma once
// One frame as every driver runs it: the desktop window, the headless backend, vantor-sim and
// the browser's frame loop. A driver gathers the input of the coming frame in a FrameInput
// (touches, keys that went down, typed text), then StepFrame hands it to the world, empties it
// for the next frame and advances the world. Drivers differ only in where input and time come
// from and in what they do with the frame once it has run (draw it, capture it, nothing).

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"

namespace engine {

class World;

// A real frame longer than this (a stalled window, a tab brought back from the background)
// advances the game by this much only, so that nothing leaps ahead while the player was away.
inline constexpr double kLongestFrameSeconds = 1.0 / 3;

// The measured real time between two frames, bounded to 0..kLongestFrameSeconds.
float BoundedFrameSeconds(double measuredSeconds);

class FrameInput {
 public:
  void AddTouch(Touch touch) { touches_.push_back(touch); }
  void PressKey(KeyCode key) {
    keysDown_.insert(key);
    if (key == KeyCode::Backspace) typedText_ += Input::kDeletedCharacter;
  }
  void TypeText(std::string_view text) { typedText_ += text; }

 private:
  friend void StepFrame(World& world, FrameInput& input, float realDeltaSeconds);
  std::vector<Touch> touches_;
  std::set<KeyCode> keysDown_;
  std::string typedText_;
};

// Runs one frame of realDeltaSeconds with `input`, which is left empty for the next frame.
void StepFrame(World& world, FrameInput& input, float realDeltaSeconds);

}  // namespace engine
