#pragma once
// One of the four rockets a launched board rocket sends out. It flies from the launch cell off
// the board along its row or column in one second and clears every occupied cell it passes,
// which launches any rocket lying there. Its keeper PoolsRocket lands it at the end.

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class RocketFly : public engine::Component {
 public:
  enum Direction { UP = 0, LEFT = 1, DOWN = 2, RIGHT = 3 };

  std::int32_t PCurrent = 0;  // board index (row or column) under the rocket this frame
  std::int32_t PPre = 0;      // board index cleared last
  engine::Transform* mTransform = nullptr;
  std::int32_t IRocket = 0;
  std::int32_t JRocket = 0;
  std::int32_t ZRocket = UP;

  void Awake() override { mTransform = transform(); }

  // Places the rocket, scales it to the board and turns it to face its direction z.
  void SetTranform(engine::Vector3 position, int i, int j, int z);
  void Fly(float time);
  void ClearCells();

 private:
  bool IsVertical() const { return ZRocket == UP || ZRocket == DOWN; }
  void Clear(int p);
  bool hasCleared_ = false;
};
