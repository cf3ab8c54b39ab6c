/*
 * Places a bomb, shows its count and plays its shake and its explosion. SetTranform records the
 * rest position that Shake rises from and Idle returns to, so a bomb must be placed before it
 * shakes. The explosion leaves the removal of bombs to PoolsBomb.
 */
#include "game/board/Bomb.h"

#include <string>

#include "game/board/PoolsBomb.h"
#include "game/presentation/Pools.h"
#include "platform/engine/Random.h"

namespace {

constexpr float kExplosionSeconds = 0.7f;
constexpr float kExplosionInFront = 0.1f;

}  // namespace

void Bomb::SetTranform(engine::Vector3 position, int i, int j) {
  if (txtCount != nullptr) txtCount->gameObject()->SetActive(true);
  transform()->set_position(position);
  IBomb = i;
  JBomb = j;
  IsEat = false;
  // Read back after the world position is set, because the shake moves the bomb in its parent's
  // space.
  localPos = transform()->localPosition();
}

void Bomb::SetCount(int count) {
  Count = count;
  SetTxtCount();
}

void Bomb::SetTxtCount() {
  if (txtCount != nullptr) txtCount->text = std::to_string(Count);
}

void Bomb::SetState(int state) {
  if (state != STATE_EXPLODE) return;
  if (Pools::instance != nullptr) {
    // Without the effect template the explosion still takes the bombs away.
    if (engine::GameObject* effect = Pools::instance->GetObjectForType("Explosive")) {
      effect->transform()->set_position(transform()->position() - engine::Vector3(0, 0, kExplosionInFront));
      Pools::instance->PoolObject(effect, kExplosionSeconds);
    }
  }
  if (PoolsBomb::instance != nullptr) PoolsBomb::instance->PoolObject();
}

void Bomb::Shake() {
  // A cell on two previewed lines asks twice; one shake is enough. An eaten bomb keeps still.
  if (isShake || IsEat) return;
  isShake = true;
  const float rise = engine::Random::Range(0.05f, 0.08f);
  const float seconds = engine::Random::Range(0.5f, 0.8f);
  // With -1 loops the swing has no end of its own; Idle stops it.
  shake_ = tween::DOLocalMoveY(transform(), localPos.y + rise, seconds)
               .SetEase(tween::Ease::OutBounce)
               .SetLoops(-1, tween::LoopType::Yoyo);
}

void Bomb::Idle() {
  if (!isShake) return;
  // Killed before the position is restored, or the running tween would move the bomb off its rest
  // place again.
  shake_.Kill();
  transform()->set_localPosition(localPos);
  isShake = false;
}
