#pragma once
// The crack overlay of the clear preview: laid just in front of a cell of a line the dragged
// piece would complete, it plays a looping crack in the piece's colour. Handed out by PoolCrack.

#include <array>
#include <string>

#include "game/presentation/KeyframeAnimation.h"

class CrackController : public engine::Component {
 public:
  KeyframeAnimation* mSkeletonGraphic = nullptr;
  engine::Transform* mTransform = nullptr;
  // The looks by jewel colour id.
  const std::array<std::string, 6> mStatus{"skyblue", "green", "pink", "red", "purple", "orange"};

  void Awake() override;
  void SetTranform(float scale, engine::Vector3 position, int idSprite);
};
