/*
 * Places a block behind a cell and gives it its picture. The first block to awake fills the shared
 * board slots; the slot functions hold no block of their own but look up the component on the
 * object passed in, and do nothing for a null object or one without it.
 */
#include "game/presentation/BlockEndGame.h"

#include "game/board/BoardSeams.h"
#include "game/board/Data.h"

void BlockEndGame::Awake() {
  // Every block answers through the same operations, so the slots need no owner.
  auto& slots = BoardSeams::Current().blockEndGame;
  if (!slots.SetTranform.IsFilled())
    slots.SetTranform.Fill([](engine::GameObject* block, engine::Transform* cell) {
      if (auto* end = block ? block->GetComponent<BlockEndGame>() : nullptr) end->SetTranform(cell);
    });
  if (!slots.SetSprite.IsFilled())
    slots.SetSprite.Fill([](engine::GameObject* block, const engine::Sprite* sprite) {
      if (auto* end = block ? block->GetComponent<BlockEndGame>() : nullptr) end->SetSprite(sprite);
    });
}

void BlockEndGame::SetTranform(engine::Transform* cell) {
  transform()->set_position(cell->position() + engine::Vector3{0, 0, 0.1f});
  const float scale = Data::scaleBlockTypeGame;
  transform()->set_localScale({scale, scale, scale});
  // Keeping the world position holds the 0.1 offset behind the cell through the change of parent.
  transform()->SetParent(cell, true);
}

void BlockEndGame::SetSprite(const engine::Sprite* sprite) {
  if (spriteRenderer) spriteRenderer->sprite = sprite;
}
