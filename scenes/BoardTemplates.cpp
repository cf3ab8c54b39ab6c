/*
 * Describes the board's objects in code: small factory functions build a cell, a shadow, a crack
 * overlay and a game-over block, and hand their renderers and transforms to the game components.
 * RegisterBoardTemplates files these factories under string names, and the pools and the board are
 * given the same names, so a renamed template must be renamed in both places. Jewel ids from 0 to
 * 5 tie the sets together, since faces, bursts and crack clips are numbered alike. Register the
 * templates before anything asks for one by name.
 */
#include "scenes/BoardTemplates.h"

#include <string>

#include "game/board/CellShadown.h"
#include "game/board/Cell.h"
#include "game/board/Cells.h"
#include "game/board/PoolsCellShadown.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/BlockEndGame.h"
#include "game/presentation/CrackController.h"
#include "game/presentation/CustomSpine.h"
#include "game/presentation/KeyframeAnimation.h"
#include "game/presentation/PoolCrack.h"
#include "game/presentation/Pools.h"
#include "game/presentation/PoolsBlockEnd.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "scenes/SceneObjects.h"

namespace {

using scene::SpriteObject;

// Bounds the loops over faces, bursts and crack clips, so jewel_, burst_ and crack_ art is needed
// for ids 0 to 5. The burst names in CreateBoardPools are written out by hand and don't follow
// this number.
constexpr int kJewelCount = 6;

engine::GameObject* MakeCell() {
  engine::GameObject* object = engine::GameObject::Create("Cell");
  auto* face = object->AddComponent<engine::SpriteRenderer>();
  face->sprite = engine::Resources::LoadSprite("cell_empty");
  // The mask has the jewel's outline, so the light sweep shows only on the jewels.
  auto* mask = object->AddComponent<engine::SpriteMask>();
  mask->sprite = engine::Resources::LoadSprite("jewel_0");
  mask->set_enabled(false);
  auto* cell = object->AddComponent<Cell>();
  cell->sprFront = face;
  cell->spriteMask = mask;
  return object;
}

engine::GameObject* MakeShadow() {
  engine::GameObject* object = SpriteObject("CellShadown", "shadow");
  auto* shadow = object->AddComponent<CellShadown>();
  shadow->spr = object->GetComponent<engine::SpriteRenderer>();
  shadow->mTransform = object->transform();
  return object;
}

// The crack glows in and out once a second, a little brighter and larger at its peak.
AnimationClip CrackClip(const std::string& name, engine::Transform* look, engine::SpriteRenderer* renderer,
                        const engine::Sprite* sprite) {
  constexpr float kPeakScale = 1.05f;
  AnimationTrack track{look, renderer, nullptr, {}};
  // The last key repeats the first one's scale and its 0.8, so a repeated clip joins up without a
  // jump; halfway, at 0.5 s, the two values reach 1.05 and 1.0. The sprite is named in the first
  // key alone.
  track.keys = {AnimationKey{0.0f, {}, engine::Vector3::one(), 0, 0.8f, sprite},
                AnimationKey{0.5f, {}, {kPeakScale, kPeakScale, 1}, 0, 1.0f, nullptr},
                AnimationKey{1.0f, {}, engine::Vector3::one(), 0, 0.8f, nullptr}};
  return AnimationClip{name, 1.0f, {track}};
}

// The overlay's look (a crack in the colour of the piece) is the clip its controller plays.
engine::GameObject* MakeCrack() {
  engine::GameObject* object = engine::GameObject::Create("Crack");
  // A child carries the picture because the clip scales it; the root's own scale stays free for
  // whoever places the crack.
  engine::GameObject* look = SpriteObject("Look", "crack_0");
  look->transform()->SetParent(object->transform(), false);
  auto* animation = object->AddComponent<KeyframeAnimation>();
  auto* crack = object->AddComponent<CrackController>();
  auto* renderer = look->GetComponent<engine::SpriteRenderer>();
  // Clip names come from the controller's mStatus, which must hold at least six entries, so the
  // controller is added before this loop. The clip for id 2 is named mStatus[2] and shows crack_2.
  for (int id = 0; id < kJewelCount; ++id)
    animation->clips.push_back(CrackClip(crack->mStatus[static_cast<size_t>(id)], look->transform(), renderer,
                                         engine::Resources::LoadSprite("crack_" + std::to_string(id))));
  crack->mSkeletonGraphic = animation;
  object->AddComponent<CustomSpine>();
  return object;
}

engine::GameObject* MakeBlockEnd() {
  engine::GameObject* object = SpriteObject("BlockEnd", "block_end");
  object->AddComponent<BlockEndGame>()->spriteRenderer = object->GetComponent<engine::SpriteRenderer>();
  return object;
}

}  // namespace

void RegisterBoardTemplates() {
  engine::World::RegisterTemplate("Cell", MakeCell);
  engine::World::RegisterTemplate("CellShadown", MakeShadow);
  for (int id = 0; id < kJewelCount; ++id) {
    // The factory captures this string by value, since it can run after the loop's own copy is
    // gone. Id 3 gives template "3" with the sprite burst_3.
    const std::string name = std::to_string(id);
    engine::World::RegisterTemplate(name, [name] { return SpriteObject(name, "burst_" + name); });
  }
  engine::World::RegisterTemplate("Suggest", [] { return SpriteObject("Suggest", "suggest"); });
  engine::World::RegisterTemplate("Crack", MakeCrack);
  engine::World::RegisterTemplate("BlockEnd", MakeBlockEnd);
}

MyResources* CreateMyResources(engine::Transform* parent) {
  auto* table = engine::GameObject::Create("MyResources", parent)->AddComponent<MyResources>();
  // Pushed in id order, so the index in spriteCellFront is the jewel id: entry 4 is jewel_4.
  for (int id = 0; id < kJewelCount; ++id)
    table->spriteCellFront.push_back(engine::Resources::LoadSprite("jewel_" + std::to_string(id)));
  table->spriteNet = engine::Resources::LoadSprite("cell_empty");
  table->spriteCellBomb = engine::Resources::LoadSprite("block_end_bomb");
  table->spriteCellTime = engine::Resources::LoadSprite("block_end_time");
  return table;
}

void CreateBoardPools(engine::Transform* parent) {
  auto* pools = engine::GameObject::Create("Pools", parent)->AddComponent<Pools>();
  pools->objectPrefabs = {"0", "1", "2", "3", "4", "5", "Suggest", "Explosive"};
  engine::GameObject::Create("PoolCrack", parent)->AddComponent<PoolCrack>()->objectPrefab = "Crack";
  engine::GameObject::Create("PoolsBlockEnd", parent)->AddComponent<PoolsBlockEnd>()->objectPrefab = "BlockEnd";
  engine::GameObject::Create("PoolsCellShadown", parent)->AddComponent<PoolsCellShadown>()->objectPrefab =
      "CellShadown";
}

Cells* CreateBoard(engine::Transform* parent) {
  auto* board = engine::GameObject::Create("Board", parent)->AddComponent<Cells>();
  board->cellPrefab = "Cell";
  return board;
}
