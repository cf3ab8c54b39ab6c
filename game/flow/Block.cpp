/*
 * Carries one tray piece through a drag: Down lifts it, Drag follows the finger, and Up places it
 * or sends it back to its slot. SetMove links them by turning the first cell's position into an
 * anchor, keeping the covered cells in matrixWorld and showing hints while the piece fits. Up
 * tests that anchor again, and Place then changes the board and hands the piece to Manager.
 * isEffectMove is false while the piece eases towards a target and true once its position may be
 * set directly.
 */
#include "game/flow/Block.h"

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/PoolsCellShadown.h"
#include "game/flow/Manager.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/PoolCrack.h"
#include "game/presentation/SoundManager.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"

namespace {

// The piece floats this far above the finger, so the finger never hides where it lands.
constexpr float kLiftAboveFinger = 2.6f;
constexpr float kMoveSeconds = 0.1f;
constexpr float kTrayZ = -2.0f;
constexpr float kRestingCellScale = 0.9f;
constexpr float kHintScale = 0.7f;
constexpr float kTutorialHandOverSeconds = 1.0f;
constexpr engine::Color32 kGreyed{120, 120, 120, 255};

engine::Vector3 Uniform(float s) { return {s, s, s}; }

}  // namespace

void Block::Awake() {
  sprsBlockFront.clear();
  // Stretches or shrinks the spacing of the cells: if DISTANCE_BLOCK is 0.8 of
  // DISTANCE_BLOCK_ROOT, a local offset of 1 becomes 0.8. It must happen before SetMatrix, which
  // measures in steps of DISTANCE_BLOCK.
  const float pitch = Data::DISTANCE_BLOCK / Data::DISTANCE_BLOCK_ROOT;
  for (engine::Transform* cell : trans) {
    sprsBlockFront.push_back(cell->gameObject()->GetComponent<engine::SpriteRenderer>());
    cell->set_localPosition(cell->localPosition() * pitch);
  }
  mTranform = transform();
  posY = mTranform->position().y;
  bPointFirstCurent.reset();
  bPointFirst = BPoint();
  // SetMatrix writes by index, so the list needs its full size first.
  matrixLocal.assign(trans.size(), BPoint());
  SetMatrix();
}

void Block::Start() {
  isEffectMove = false;
  matrixWorld.clear();
  ScaleChild(kRestingCellScale);
}

void Block::OnDestroy() {
  // A piece can be destroyed while the controller still lists it (a tutorial drop hands it over
  // a second later); the list must never hold a piece that is gone.
  if (Manager::instance != nullptr) Manager::instance->RemoveBlock(this);
}

void Block::SetMatrix() {
  // The offsets below are world distances, so the pitch includes the piece's scale. With a pitch
  // of 0.5, a cell 1.0 above and 0.5 to the left of the first one becomes (2, -1): x counts rows
  // upwards, y counts columns to the right. The first cell is always (0, 0), and trans must not be
  // empty.
  const float pitch = mTranform->localScale().x * Data::DISTANCE_BLOCK;
  const engine::Vector3 p0 = trans[0]->position();
  for (size_t k = 0; k < trans.size(); ++k) {
    const engine::Vector3 pk = trans[k]->position();
    matrixLocal[k] = BPoint(engine::RoundToInt((pk.y - p0.y) / pitch), engine::RoundToInt((pk.x - p0.x) / pitch), 1);
  }
}

void Block::SetTransform(float posX, engine::Vector3 scale) {
  mTranform->set_localPosition({posX, 0, kTrayZ});
  mTranform->set_localScale(scale);
}

void Block::SetTransform(engine::Vector3 pos, engine::Vector3 scale) {
  // Once the flag is set the piece jumps to the target; before that it eases there in 0.1 seconds
  // and sets the flag on arrival.
  if (isEffectMove) {
    mTranform->set_position(pos);
    mTranform->set_localScale(scale);
    return;
  }
  tween::DOMove(mTranform, pos, kMoveSeconds).OnComplete([this] { isEffectMove = true; });
  tween::DOScale(mTranform, scale, kMoveSeconds);
}

void Block::ScaleChild(float scale) {
  const engine::Vector3 s = Uniform(scale * Data::scaleBlockTypeGame);
  for (engine::Transform* cell : trans) cell->set_localScale(s);
}

void Block::SetSprites() {
  if (MyResources::instance == nullptr) return;
  const auto& jewels = MyResources::instance->spriteCellFront;
  // An idSprite outside the jewel list leaves the faces as they are.
  if (idSprite < 0 || idSprite >= static_cast<int>(jewels.size())) return;
  for (engine::SpriteRenderer* face : sprsBlockFront) face->sprite = jewels[static_cast<size_t>(idSprite)];
}

void Block::SetColors(bool visible) {
  isVisible = visible;
  const engine::Color color = visible ? engine::Color::white() : static_cast<engine::Color>(kGreyed);
  for (engine::SpriteRenderer* face : sprsBlockFront) face->color = color;
}

GameData::BlockData Block::GetBlockData() const { return GameData::BlockData(id, idPosInBot, idSprite); }

void Block::ReturnToSlot() {
  // idPosInBot must be a valid index into POS_BLOCK_BOT. The height is the one read in Awake, so
  // the piece goes back to its starting level.
  const float x = Data::POS_BLOCK_BOT[static_cast<size_t>(idPosInBot)];
  SetTransform(engine::Vector3(x, posY, kTrayZ), Uniform(Data::SCALE_BOT));
}

void Block::BackToSlotFrozen() {
  ReturnToSlot();
  // The whole preview goes with the piece, or the next piece would show a clear that the board
  // does not hold: the hints, the cracks, the landing cells marked full and their line faces.
  if (PoolsCellShadown::instance != nullptr) PoolsCellShadown::instance->PoolObjectChild();
  if (PoolCrack::instance != nullptr) PoolCrack::instance->PoolObject(true);
  if (Cells::instance != nullptr) Cells::instance->ResetAbilitySpriteCells(matrixWorld);
  // With the anchor forgotten, the next SetMove draws the preview anew even if the piece comes
  // back over the same cell.
  bPointFirstCurent.reset();
}

void Block::Down(engine::Vector2 touchDown) {
  isEffectMove = false;
  if (Data::isPauseGame) {
    BackToSlotFrozen();
    return;
  }
  // A piece caught again while it flies back starts its lift from where it is.
  tween::Kill(gameObject());
  tween::DOScale(mTranform, Data::SCALE_MOVE, kMoveSeconds);
  const engine::Vector3 lifted(touchDown.x, touchDown.y + kLiftAboveFinger, mTranform->position().z);
  tween::DOMove(mTranform, lifted, kMoveSeconds).OnComplete([this] { isEffectMove = true; });
  // Up relies on the anchor and on matrixWorld, so they are worked out here already, in case no
  // drag follows.
  SetMove();
  if (Data::countHelp <= 3 && Manager::instance != nullptr) Manager::instance->SetGuilHand(false);
}

void Block::Drag(engine::Vector2 touchInput) {
  if (Data::isPauseGame) {
    BackToSlotFrozen();
    return;
  }
  // The lift tween is still writing the position; finger moves are ignored until it completes.
  if (!isEffectMove) return;
  mTranform->set_position({touchInput.x, touchInput.y + kLiftAboveFinger, mTranform->position().z});
  SetMove();
}

void Block::SetMove() {
  Cells* cells = Cells::instance;
  if (cells == nullptr || cells->transformsCells.empty()) return;
  const BPoint anchor = Data::PosToMatrix(trans[0]->position());
  bPointFirst = anchor;
  // The preview depends on the anchor, so it is redrawn only when the first cell moves over
  // another board cell.
  if (bPointFirstCurent && bPointFirstCurent->x == anchor.x && bPointFirstCurent->y == anchor.y) return;

  // Needs the cells of the old preview, so it must run before matrixWorld is overwritten.
  cells->ResetAbilitySpriteCells(matrixWorld);
  if (PoolsCellShadown::instance != nullptr) PoolsCellShadown::instance->ResetSuggest();
  bPointFirstCurent = anchor;

  const int last = Data::MATRIX_N - 1;
  matrixWorld.resize(trans.size());
  for (size_t k = 0; k < trans.size(); ++k) {
    BPoint p = LocalToWorld(static_cast<int>(k), anchor.x, anchor.y);
    // Cells beyond the board are pulled to its edge, so matrixWorld holds only valid indexes: with
    // MATRIX_N at 8, -2 becomes 0 and 9 becomes 7. This says nothing about whether the piece fits;
    // that is tested below on the unclamped points.
    p.x = p.x < 0 ? 0 : (p.x > last ? last : p.x);
    p.y = p.y < 0 ? 0 : (p.y > last ? last : p.y);
    matrixWorld[k] = p;
  }
  if (CheckAbilitiInMatrixBlock(anchor.x, anchor.y)) {
    cells->SetSuggests(kHintScale, matrixWorld, idSprite);
    cells->CheckAbilitySpriteCells(matrixWorld, idSprite);
  }
}

void Block::Up() {
  if (Data::isPauseGame) {
    isEffectMove = false;
    BackToSlotFrozen();
    return;
  }
  if (PoolCrack::instance != nullptr) PoolCrack::instance->PoolObject(true);
  // Uses the anchor from the last SetMove, so the piece lands where the preview showed it.
  // matrixWorld stays empty until SetMove has run with a board present.
  if (Cells::instance != nullptr && !matrixWorld.empty() && CheckAbilitiInMatrixBlock(bPointFirst.x, bPointFirst.y)) {
    Place();
    return;
  }
  // Cleared so that ReturnToSlot lets the rejected piece glide home instead of jumping.
  isEffectMove = false;
  if (Data::countHelp <= 2 && Manager::instance != nullptr) Manager::instance->SetGuilHand(true);
  SoundManager::PlaySound("move_bad", 0.8f);
  ReturnToSlot();
  SetColors(isVisible);
}

// A valid drop: the whole move runs now, in this order; the looks trail behind on their timers.
void Block::Place() {
  Cells* cells = Cells::instance;
  Manager* manager = Manager::instance;
  SoundManager::PlaySound("move", 0.8f);
  if (PoolsCellShadown::instance != nullptr) PoolsCellShadown::instance->ResetSuggest();
  cells->ResetUnique();
  const bool tutorialOver = Data::countHelp >= Manager::TUTORIAL_STEPS;
  if (tutorialOver && manager != nullptr) manager->SetScore(static_cast<int>(trans.size()));

  // The piece's cells are switched on before CheckFullCells runs, so that lines completed by this
  // very piece are found.
  cells->SetActiveCells(true, idSprite, matrixWorld);
  const int lines = cells->CheckFullCells(matrixWorld, idSprite);
  // New tokens are asked for only after a drop that completes no line, and only while the game is
  // not over.
  if (lines >= 1) {
    cells->EatCells(matrixWorld, idSprite);
  } else if (!Data::isGameOver && manager != nullptr) {
    manager->CreateBomb();
    manager->CreateRocket();
    manager->CreateAddTime();
  }
  if (manager != nullptr) manager->CheckBomb();

  if (manager != nullptr) {
    if (Data::countHelp <= 3) {
      // Drops made at counts 0 to 3 each add one, so the count stops at 4; later drops take the
      // other branch and hand over at once.
      Data::countHelp += 1;
      // The piece is gone by then; the tray logic only drops it from its list.
      engine::Ref<Block> self(this);
      auto handOver = [manager, self] { manager->CheckAndCreateBlocks(self.get(), Manager::PIECES_PER_SET); };
      // Tied to the manager, because this piece is destroyed below and the call must outlive it.
      tween::DelayedCall(kTutorialHandOverSeconds, handOver, manager);
      if (Data::countHelp >= Manager::TUTORIAL_STEPS) {
        manager->SetGuilHand(false);
        // Tutorial progress is stored here only once the last step is reached; the earlier steps
        // are not written.
        Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, Data::countHelp);
        Utilities::PlayerPrefs::Flush();
      }
    } else {
      manager->CheckAndCreateBlocks(this, Manager::PIECES_PER_SET);
    }
  }
  // The tweens go first, because their completion callbacks capture this piece.
  tween::Kill(gameObject());
  engine::GameObject::Destroy(gameObject());
}

BPoint Block::LocalToWorld(int countLocalMatrix, int iFirstWorldMatrix, int jFirstWorldMatrix) const {
  const BPoint& local = matrixLocal[static_cast<size_t>(countLocalMatrix)];
  // A local cell (-1, 2) with the anchor (5, 3) gives (4, 5).
  return BPoint(local.x + iFirstWorldMatrix, local.y + jFirstWorldMatrix, 1);
}

// Unlike matrixWorld, these points are not clamped and may lie off the board.
std::vector<BPoint> Block::GetMatrixWorld(int iFirstWorldMatrix, int jFirstWorldMatrix) const {
  std::vector<BPoint> points;
  points.reserve(matrixLocal.size());
  for (size_t k = 0; k < matrixLocal.size(); ++k)
    points.push_back(LocalToWorld(static_cast<int>(k), iFirstWorldMatrix, jFirstWorldMatrix));
  return points;
}

// Cells::instance must exist when this is called; SetMove and Up check it beforehand. The range
// test comes first, so the board is asked only about cells it has.
bool Block::CheckAbilitiInMatrixChild(int countLocalMatrix, int iFirstWorldMatrix, int jFirstWorldMatrix) const {
  const BPoint p = LocalToWorld(countLocalMatrix, iFirstWorldMatrix, jFirstWorldMatrix);
  if (p.x < 0 || p.x >= Data::MATRIX_N || p.y < 0 || p.y >= Data::MATRIX_N) return false;
  return !Cells::instance->IsActiveCell(p.x, p.y);
}

bool Block::CheckAbilitiInMatrixBlock(int iFirstWorldMatrixi, int jFirstWorldMatrix) const {
  const int i0 = iFirstWorldMatrixi;
  const int j0 = jFirstWorldMatrix;
  // From count 3 on, the piece fits if all its cells are on the board and free. Below that a
  // single anchor is accepted and the cells themselves are not examined.
  if (Data::countHelp >= 3) {
    for (size_t k = 0; k < matrixLocal.size(); ++k)
      if (!CheckAbilitiInMatrixChild(static_cast<int>(k), i0, j0)) return false;
    return true;
  }
  // The anchors the first three tutorial boards were laid out for.
  switch (Data::countHelp) {
    case 0: return i0 == 5 && j0 == 3;
    case 1: return i0 == 6 && j0 == 5;
    case 2: return i0 == 5 && j0 == 4;
    default: return true;
  }
}
