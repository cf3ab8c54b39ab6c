/*
 * Sends a light across the board on a repeating timer, switching the cells' sprite masks on for
 * each sweep and off after it.
 */
#include "game/presentation/FlashLight.h"

#include "game/board/Cells.h"
#include "platform/tween/Tween.h"

void FlashLight::Start() {
  if (mTransform == nullptr) mTransform = transform();
  InvokeRepeating("LaunchProjectile", [this] { LaunchProjectile(); }, FIRST_SECONDS, EVERY_SECONDS);
}

void FlashLight::LaunchProjectile() {
  if (Cells::instance != nullptr) Cells::instance->SetSpriteMask(true);
  engine::Transform* light = mTransform;
  tween::DOMove(light, END, SWEEP_SECONDS).OnComplete([light] {
    // Only a finished sweep puts the light at START, so the first one leaves from wherever the
    // scene placed it.
    light->set_position(START);
    if (Cells::instance != nullptr) Cells::instance->SetSpriteMask(false);
  });
}
