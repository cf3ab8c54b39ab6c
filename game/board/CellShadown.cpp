/*
 * Gives a shadow its jewel face and lays it over a cell.
 */
#include "game/board/CellShadown.h"

#include <cstdlib>

#include "game/board/Data.h"
#include "game/board/PoolsCellShadown.h"
#include "game/presentation/MyResources.h"

void CellShadown::SetSprite(int idSprite, engine::Color32 color) {
  spr->sprite = MyResources::instance ? MyResources::instance->JewelSprite(idSprite) : nullptr;
  spr->color = color;
}

void CellShadown::SetTranform(float scale, engine::Vector3 position) {
  // The scale is relative to the board's cell size, so 1.0 matches a cell.
  const float s = scale * Data::scaleBlockTypeGame;
  mTransform->set_localScale({s, s, s});
  // Smaller z is nearer the viewer.
  mTransform->set_position(position - engine::Vector3(0, 0, 0.1f));
}

void CellShadown::SetTranform(float scale, engine::Vector3 position, int delta) {
  SetTranform(scale, position);
  // A delta of -2 or 2 returns the shadow after 0.2 s.
  if (PoolsCellShadown::instance != nullptr)
    PoolsCellShadown::instance->PoolObject(this, 0.1f * static_cast<float>(std::abs(delta)));
}
