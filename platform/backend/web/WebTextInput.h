#pragma once
// Keeps the page's hidden text element (library_text_input.js) in step with the game's focused
// text box, so that a phone's on-screen keyboard can type into it: the element takes the focus
// when a tap ends on a box (inside the tap, or the phone raises no keyboard) or when the game
// focuses one itself (a browser that allows it then raises the keyboard), follows the box's
// text, and lets go when the game's box loses the focus, which puts the keyboard away.

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"

namespace web {

class WebTextInput {
 public:
  void TapEnded(engine::Vector2 screenPoint);
  // After every step of the world.
  void FrameStepped();
  // While the element has the keys, what it is typed comes from its changes, not from key presses.
  static bool HasKeys();

 private:
  void Focus(const engine::InputField& field);

  engine::Ref<engine::InputField> field_;  // the game's box the element stands for
  bool focused_ = false;
  std::string followed_;  // the box's text as the element last had it
};

}  // namespace web
