#pragma once
// The tip panel: the first timed game and the first bomb game open it over the board to show
// the variant's special cell and explain it. Opening it records that the variant's tip has
// been seen, so each tip appears once; while it is open in the timed variant the countdown
// waits. It opens and closes with the panel pulse, over a dark backdrop. There is one panel,
// in instance; a second copy destroys itself.

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UI.h"

class TipController : public engine::Component {
 public:
  engine::GameObject* frame = nullptr;  // the panel
  engine::Image* icon = nullptr;        // the picture of the special cell
  engine::Image* txt = nullptr;         // the explanation, as an image of text
  const engine::Sprite* bombIcon = nullptr;
  const engine::Sprite* timeIcon = nullptr;
  const engine::Sprite* bombTxt = nullptr;
  const engine::Sprite* timeTxt = nullptr;
  static inline TipController* instance = nullptr;
  engine::Image* blackImage = nullptr;  // dark backdrop while the panel is shown

  // The variant being played has a tip that the player has not been shown yet.
  static bool IsDue();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetActive(bool isActive);
};
