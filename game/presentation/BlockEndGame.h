#pragma once
// The block laid under a cell when the game ends: the board turns over into stones (or the
// bomb and timed faces) as the cells fade. Handed out by PoolsBlockEnd.

#include "platform/engine/Rendering.h"

class BlockEndGame : public engine::Component {
 public:
  engine::SpriteRenderer* spriteRenderer = nullptr;

  void Awake() override;
  void SetTranform(engine::Transform* cell);
  void SetSprite(const engine::Sprite* sprite);
};
