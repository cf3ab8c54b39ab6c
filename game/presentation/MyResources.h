#pragma once
// The table of shared sprites, filled by the scene: the jewel faces by colour id, the empty-grid
// face, the game-over faces of the bomb and timed variants and the end captions. One table per
// scene, published in instance; a second copy destroys itself. A sprite whose file is missing is
// nullptr and simply draws nothing.

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

class MyResources : public engine::Component {
 public:
  static inline MyResources* instance = nullptr;

  const engine::Sprite* spriteCellBomb = nullptr;
  const engine::Sprite* spriteNet = nullptr;
  const engine::Sprite* spriteCellTime = nullptr;
  std::vector<const engine::Sprite*> spriteCellFront;
  // End captions: 0 no move left (and every end of the classic variants), 1 time up, 2 bomb.
  std::vector<const engine::Sprite*> endsName;

  // The jewel face of a colour id. An id the table does not hold shows the empty-grid face, so
  // a bad colour costs a look, never the game.
  const engine::Sprite* JewelSprite(int idSprite) const;

  void Awake() override;
  void OnDestroy() override;
};
