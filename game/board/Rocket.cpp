/*
 * Places one board rocket, switches its endless spin on and off with isShake as the guard, and
 * passes its launch on to PoolsRocket.
 */
#include "game/board/Rocket.h"

#include <cstdlib>

#include "game/board/Data.h"
#include "game/board/PoolsRocket.h"

namespace {

constexpr float kPopInSeconds = 0.5f;
constexpr float kSpinSeconds = 2.0f;

}  // namespace

void Rocket::SetTranform(engine::Vector3 position, int i, int j) {
  transform()->set_position(position);
  tween::DOScale(transform(), Data::scaleBlockTypeGame, kPopInSeconds).SetEase(tween::Ease::OutBack);
  IRocket = i;
  JRocket = j;
}

void Rocket::SetInvisible(int delta) {
  // A delta of 0 gives time 0, which the keeper takes as a launch at once; -3 and 3 wait equally
  // long.
  if (PoolsRocket::instance != nullptr)
    PoolsRocket::instance->PoolObject(this, Data::DISTANCE_EFFECT * static_cast<float>(std::abs(delta)));
}

void Rocket::Shake() {
  // A cell on two previewed lines asks twice; one spin is enough.
  if (isShake) return;
  isShake = true;
  spin_ = tween::DOLocalRotate(transform(), {0, 0, 360}, kSpinSeconds).SetLoops(-1, tween::LoopType::Yoyo);
}

void Rocket::Idle() {
  if (!isShake) return;
  // The endless tween must stop before the angle is reset, or it would go on turning the rocket.
  spin_.Kill();
  transform()->set_localEulerAngles({0, 0, 0});
  isShake = false;
}
