/*
 * Plays a button's click feedback, with isClick raised before the 0.4 s pulse (0.2 s each way) and
 * lowered after it unless oneClick is set.
 */
#include "game/presentation/ButtonClickEffect.h"

#include "game/presentation/SoundManager.h"
#include "platform/tween/Tween.h"

void ButtonClickEffect::ClickEffect() {
  if (isClick) return;
  isClick = true;
  SoundManager::PlaySound("btn", 0.6f);
  engine::Ref<ButtonClickEffect> self(this);
  tween::DOScale(transform(), PULSE_SCALE, PULSE_SECONDS)
      .SetLoops(2, tween::LoopType::Yoyo)
      .OnComplete([self] {
        if (self && !self->oneClick) self->isClick = false;
      });
}
