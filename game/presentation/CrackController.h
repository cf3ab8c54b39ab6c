#pragma once
// The crack overlay of the clear preview: laid just in front of a cell of a line the dragged
// piece would complete, showing a crack in the piece's colour. Handed out by PoolCrack.

#include <array>
#include <string>

#include "platform/engine/Rendering.h"

class CrackController : public engine::Component {
 public:
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::Transform* mTransform = nullptr;
  // The crack looks by jewel colour id.
  std::array<const engine::Sprite*, 6> crackSprites{};

  void Awake() override;
  void SetTranform(float scale, engine::Vector3 position, int idSprite);
};
