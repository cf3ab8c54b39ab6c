#pragma once
// A bomb lying on an occupied cell of the bomb variant. It shows how many placements are left
// before it explodes; the board lowers the count after every placement and flags the bomb as
// eaten when its cell is cleared, after which it only waits for its removal. While a dragged
// piece would clear its line it shakes in place. Its keeper is PoolsBomb.

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/tween/Tween.h"

class Bomb : public engine::Component {
 public:
  static constexpr int STATE_EXPLODE = 2;

  engine::TextMesh* txtCount = nullptr;
  bool isShake = false;
  engine::Vector3 localPos;  // the rest position, recorded when the bomb is placed
  std::int32_t Count = 0;    // placements left before the explosion
  std::int32_t IBomb = 0;
  std::int32_t JBomb = 0;
  bool IsEat = false;        // its cell was cleared; it no longer counts down

  // Shows the count, moves the bomb to a world position and records its cell.
  void SetTranform(engine::Vector3 position, int i, int j);
  void SetCount(int count);
  void SetTxtCount();
  bool CheckVisible(int i, int j) const { return IBomb == i && JBomb == j; }
  // STATE_EXPLODE: the explosion, which takes every bomb off the board. Other states do nothing.
  void SetState(int state);
  void Shake();
  void Idle();

 private:
  tween::TweenHandle shake_;
};
