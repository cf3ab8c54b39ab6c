#pragma once
// Touch and key input of one frame. Backends write it before each frame; the game reads the
// first touch and the keys that went down in this frame. Positions are screen pixels with the
// origin at the bottom left, y up.

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape, T, X, P, Return, Backspace };

class InputState {
 public:
  // Called by the backend before a frame.
  void BeginFrame(std::vector<Touch> touches, std::set<KeyCode> keysDown, std::string typedText = {});
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyDown(KeyCode key) const { return keysDown_.count(key) != 0; }
  const std::string& typedText() const { return typedText_; }
  // A full-screen overlay (an advertisement card, a dialog of a service) takes this frame's
  // touches and keys away from the components under it. The UI still routes them, so the
  // overlay's own buttons work. The next BeginFrame gives input back.
  void Withhold() { withheld_ = true; }
  bool withheld() const { return withheld_; }

 private:
  std::vector<Touch> touches_;
  std::set<KeyCode> keysDown_;
  std::string typedText_;
  bool withheld_ = false;
};

namespace Input {
int touchCount();
Touch GetTouch(int index);
bool GetKeyDown(KeyCode key);
// Text typed in this frame (for the text input widget), with kDeletedCharacter in its place
// for each press of Backspace, so that several in one frame, in any order with the characters
// typed, all count.
inline constexpr char kDeletedCharacter = '\b';
const std::string& inputString();
}  // namespace Input

}  // namespace engine
