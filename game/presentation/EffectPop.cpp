/*
 * Sets the start scale, then runs growth and fade as separate tweens: by default full size comes
 * at 0.25 s and the fade ends at 0.7 s.
 */
#include "game/presentation/EffectPop.h"

#include "platform/tween/Tween.h"

void EffectPop::Start() {
  transform()->set_localScale({startScale, startScale, startScale});
  tween::DOScale(transform(), endScale, growSeconds).SetEase(tween::Ease::OutBack);
  if (spriteRenderer != nullptr) tween::DOFade(spriteRenderer, 0.0f, fadeSeconds).SetEase(tween::Ease::InQuad);
}
