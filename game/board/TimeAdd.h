#pragma once
// A time token lying on an occupied cell of the timed variant. It shows the seconds it is
// worth, which drop by one with every tick of the countdown. When its line is cleared it jumps
// and flies to the countdown, which takes its seconds; when its count runs out first it
// vanishes and leaves an ordinary jewel. While a dragged piece would clear its line it wobbles.
// Its keeper is PoolAddTime.

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/tween/Tween.h"

class TimeAdd : public engine::Component {
 public:
  // Where collected tokens fly to: the countdown on the play screen.
  static constexpr engine::Vector3 FLY_TARGET{-2.1f, -3.0f, -5.0f};

  engine::TextMesh* txtCount = nullptr;
  bool isShake = false;
  std::int32_t Count = 0;  // seconds it is worth, and countdown ticks it stays on the board
  std::int32_t IAddTime = 0;
  std::int32_t JAddTime = 0;
  bool IsEat = false;      // its cell was cleared; the count is frozen

  void SetTranform(engine::Vector3 position, int i, int j);
  void SetCount(int count);
  void SetTxtCount();
  bool CheckVisible(int i, int j) const { return IAddTime == i && JAddTime == j; }
  // The collection: a hop, a short wait, the flight to the countdown, the seconds handed over.
  void Fly();
  // On its way to the countdown. Its old cell may be refilled and cleared meanwhile; that must
  // neither send it off again nor take it away.
  bool IsFlying() const { return isFlying_; }
  void Shake();
  void Idle();

 private:
  tween::TweenHandle wobble_;
  bool isFlying_ = false;
};
