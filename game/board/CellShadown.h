#pragma once
// A jewel-shaped shadow lying just in front of a cell: the translucent landing hint of a
// dragged piece, and the opaque cover that keeps a cleared cell looking full until its turn in
// the clearing ripple. Shadows come from and go back to PoolsCellShadown.

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

class CellShadown : public engine::Component {
 public:
  engine::SpriteRenderer* spr = nullptr;
  engine::Transform* mTransform = nullptr;

  void SetSprite(int idSprite, engine::Color32 color);
  void SetTranform(float scale, engine::Vector3 position);
  // Places the shadow, then hands it back to its pool after 0.1 x |delta| s: pooled for reuse
  // at once when delta is 0, otherwise destroyed when the delay ends.
  void SetTranform(float scale, engine::Vector3 position, int delta);
};
