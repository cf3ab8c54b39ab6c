#pragma once
// The click of a button: a "btn" sound and a pulse of the button to 1.1 and back. A click while
// the pulse runs is not answered again; a one-shot button answers only its first click.

#include "platform/engine/GameObject.h"

class ButtonClickEffect : public engine::Component {
 public:
  static constexpr float PULSE_SCALE = 1.1f;
  static constexpr float PULSE_SECONDS = 0.2f;

  bool oneClick = false;

  void ClickEffect();

 private:
  bool isClick = false;
};
