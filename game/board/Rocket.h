#pragma once
// A rocket lying on an occupied cell, in every variant. When its cell is cleared it launches
// four flying rockets from there, up, left, down and right, after the cell's ripple delay. It
// pops in when placed and spins while a dragged piece would clear its line. Its keeper is
// PoolsRocket.

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

class Rocket : public engine::Component {
 public:
  bool isShake = false;
  std::int32_t IRocket = 0;
  std::int32_t JRocket = 0;

  // Moves the rocket to a world position, pops it in to the board's scale, records its cell.
  void SetTranform(engine::Vector3 position, int i, int j);
  bool CheckVisible(int i, int j) const { return IRocket == i && JRocket == j; }
  // Launches the rocket 0.1 x |delta| s from now.
  void SetInvisible(int delta);
  void Shake();
  void Idle();

 private:
  tween::TweenHandle spin_;
};
