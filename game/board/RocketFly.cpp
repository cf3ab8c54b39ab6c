/*
 * Flies one rocket along its row or column with a tween and clears cells from the tween's updates.
 * Each update turns the position into a board index and clears what was entered since the last
 * one; on completion the rocket hands itself to PoolsRocket. SetTranform must run before Fly,
 * because the direction it stores picks the axis and the end point.
 */
#include "game/board/RocketFly.h"

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/PoolsRocket.h"
#include "platform/tween/Tween.h"

namespace {

// Where the flights end, off every board the game has.
constexpr float kTopY = 7, kLeftX = -5, kBottomY = -7, kRightX = 5;

}  // namespace

void RocketFly::SetTranform(engine::Vector3 position, int i, int j, int z) {
  mTransform->set_position(position);
  const float s = Data::scaleBlockTypeGame;
  mTransform->set_localScale({s, s, s});
  IRocket = i;
  JRocket = j;
  ZRocket = z;
  mTransform->set_localEulerAngles({0, 0, 90.0f * static_cast<float>(z)});
}

void RocketFly::Fly(float time) {
  tween::TweenHandle flight;
  switch (ZRocket) {
    case UP: flight = tween::DOMoveY(mTransform, kTopY, time); break;
    case LEFT: flight = tween::DOMoveX(mTransform, kLeftX, time); break;
    case DOWN: flight = tween::DOMoveY(mTransform, kBottomY, time); break;
    default: flight = tween::DOMoveX(mTransform, kRightX, time); break;
  }
  flight.OnUpdate([this] { ClearCells(); }).OnComplete([this] {
    tween::Kill(gameObject());
    if (PoolsRocket::instance != nullptr) PoolsRocket::instance->PoolObject(this);
  });
}

void RocketFly::ClearCells() {
  const engine::Vector3 at = mTransform->position();
  const float offset = IsVertical() ? (at.y - Data::B_BOT) : (at.x - Data::B_LEFT);
  // An offset of 2.4 cells rounds to index 2 and one of 2.6 to index 3, so the index changes
  // halfway between two cells.
  const int p = engine::RoundToInt(offset / Data::DISTANCE_BLOCK);
  PCurrent = p;
  const int n = Data::MATRIX_N;
  if (p < 0 || p == PPre || p >= n) return;
  // A slow frame can carry the rocket over more than one cell; it clears each of them.
  if (hasCleared_) {
    // Going from 3 to 6 this clears 4 and 5, going from 6 to 3 it clears 5 and 4; the cell reached
    // is cleared after the loop.
    const int step = p > PPre ? 1 : -1;
    for (int q = PPre + step; q != p; q += step) Clear(q);
  }
  Clear(p);
  PPre = p;
  // From now on PPre is a cell this rocket has cleared, so a gap may be filled from it; its
  // starting 0 is not such a cell.
  hasCleared_ = true;
}

void RocketFly::Clear(int p) {
  if (Cells::instance == nullptr) return;
  if (IsVertical())
    Cells::instance->EatCells(p, JRocket);
  else
    Cells::instance->EatCells(IRocket, p);
}
