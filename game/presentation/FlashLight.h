#pragma once
// The light that sweeps across the board every 15 seconds, first 4 seconds after the scene
// starts: it glides from the upper left to the lower right in four seconds and is seen only
// through the occupied cells, whose masks are on while it moves. It runs as long as the play
// scene does, panels open or not.

#include "platform/engine/GameObject.h"

class FlashLight : public engine::Component {
 public:
  static constexpr float FIRST_SECONDS = 4.0f;
  static constexpr float EVERY_SECONDS = 15.0f;
  static constexpr float SWEEP_SECONDS = 4.0f;
  static constexpr engine::Vector3 START{-4.72f, 5.48f, -1.1f};
  static constexpr engine::Vector3 END{4.42f, -3.66f, -1.1f};

  engine::Transform* mTransform = nullptr;

  void Start() override;
  void LaunchProjectile();
};
