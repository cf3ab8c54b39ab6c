/*
 * Sends focus and text one way, from the game's box to the page's element. TapEnded focuses at
 * once, still inside the tap; FrameStepped then compares the remembered box and text with the
 * game's and passes on what changed.
 */
#include "platform/backend/web/WebTextInput.h"

extern "C" {
void vantor_text_input_focus(const char* text);
void vantor_text_input_blur();
void vantor_text_input_follow(const char* text);
int vantor_text_input_active();
}

namespace web {

void WebTextInput::TapEnded(engine::Vector2 screenPoint) {
  if (const engine::InputField* field = engine::InputFieldAt(screenPoint)) Focus(*field);
}

void WebTextInput::FrameStepped() {
  engine::InputField* field = engine::FocusedInputField();
  if (field == nullptr) {
    field_ = nullptr;
    // Also undoes a tap's focus when the game ended up with no focused box.
    if (focused_) vantor_text_input_blur();
    focused_ = false;
    return;
  }
  // A tap leaves field_ alone, so a newly focused box gets Focus again here.
  if (field_.get() != field) {
    field_ = field;
    Focus(*field);
  } else if (field->text != followed_) {
    followed_ = field->text;
    vantor_text_input_follow(followed_.c_str());
  }
}

bool WebTextInput::HasKeys() { return vantor_text_input_active() != 0; }

void WebTextInput::Focus(const engine::InputField& field) {
  followed_ = field.text;
  vantor_text_input_focus(followed_.c_str());
  focused_ = true;
}

}  // namespace web
