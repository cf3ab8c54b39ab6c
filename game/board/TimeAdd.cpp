/*
 * Drives one time token from its placing to its collection. Fly chains its steps through
 * callbacks: the hop, the pause, the flight, then the seconds given to the countdown and the token
 * returned to PoolAddTime. Nothing here resets isFlying_, so a second Fly on the same token does
 * nothing.
 */
#include "game/board/TimeAdd.h"

#include <cmath>
#include <string>

#include "game/board/BoardSeams.h"
#include "game/board/PoolAddTime.h"

namespace {

constexpr float kHopHeight = 0.5f;
constexpr float kHopSeconds = 0.5f;
constexpr float kPauseSeconds = 0.2f;
constexpr float kSecondsPerUnit = 0.1f;
constexpr float kWobbleDegrees = 30;
constexpr float kWobbleSeconds = 0.5f;

}  // namespace

void TimeAdd::SetTranform(engine::Vector3 position, int i, int j) {
  if (txtCount != nullptr) txtCount->gameObject()->SetActive(true);
  transform()->set_position(position);
  IAddTime = i;
  JAddTime = j;
  IsEat = false;
}

void TimeAdd::SetCount(int count) {
  Count = count;
  SetTxtCount();
}

void TimeAdd::SetTxtCount() {
  if (txtCount != nullptr) txtCount->text = std::to_string(Count);
}

void TimeAdd::Fly() {
  if (isFlying_) return;
  isFlying_ = true;
  // Ends the wobble and sets the token upright, so that it does not swing during its flight.
  Idle();
  engine::Transform* self = transform();
  auto arrive = [this] {
    // Count is read on landing, not when Fly starts, so a change during the flight would alter the
    // seconds added.
    BoardSeams::Current().timeCount.AddTime(Count);
    if (PoolAddTime::instance != nullptr) PoolAddTime::instance->PoolObject(this, 0);
  };
  auto flyToCountdown = [self, arrive] {
    // Measured after the hop, from where the token then is. The flight time follows the distance:
    // 5 units take 0.5 seconds.
    const engine::Vector3 d = FLY_TARGET - self->position();
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    tween::DOMove(self, FLY_TARGET, kSecondsPerUnit * distance).OnComplete(arrive);
  };
  tween::DOMoveY(self, self->position().y + kHopHeight, kHopSeconds)
      .SetEase(tween::Ease::OutBounce)
      .OnComplete([this, flyToCountdown] { tween::DelayedCall(kPauseSeconds, flyToCountdown, this); });
}

void TimeAdd::Shake() {
  // A cell on two previewed lines asks twice; one wobble is enough. A collected token keeps still.
  if (isShake || IsEat) return;
  isShake = true;
  wobble_ = tween::DOLocalRotate(transform(), {0, 0, kWobbleDegrees}, kWobbleSeconds).SetLoops(-1, tween::LoopType::Yoyo);
}

void TimeAdd::Idle() {
  if (!isShake) return;
  wobble_.Kill();
  transform()->set_localEulerAngles({0, 0, 0});
  isShake = false;
}
