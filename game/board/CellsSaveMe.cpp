// The board's part of the second chance: the square shakes cell by cell, and when the slowest
// shake has ended the whole square is cleared, without points.

#include "game/board/BoardSeams.h"
#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kSquare = 5;
constexpr float kShakeSeconds = 1.5f;
constexpr engine::Vector3 kShakeStrength{0, 0, 10};
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;
constexpr float kShakeDelayMin = 0.1f;
constexpr float kShakeDelayMax = 0.3f;
constexpr float kEraseVolume = 0.6f;

}  // namespace

void Cells::EatCellsSaveMe(int xRandom, int yRandom) {
  countShakeSaveMe = 0;
  engine::Ref<Cells> self(this);
  for (int i = xRandom; i < xRandom + kSquare; ++i) {
    for (int j = yRandom; j < yRandom + kSquare; ++j) {
      if (!IsActiveCell(i, j)) continue;
      ++countShakeSaveMe;
      engine::Transform* cell = transformsCells[i][j];
      tween::DOShakeRotation(cell, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness)
          .SetDelay(engine::Random::Range(kShakeDelayMin, kShakeDelayMax))
          .OnComplete([self, cell, xRandom, yRandom] {
            if (!self) return;
            --self->countShakeSaveMe;
            tween::Kill(cell->gameObject());
            cell->set_localEulerAngles({0, 0, 0});
            if (self->countShakeSaveMe == 0) self->ClearSaveMeSquare(xRandom, yRandom);
          });
    }
  }
  // An empty square has nothing to shake: without this the game would stay over with no offer
  // left and no check to end it.
  if (countShakeSaveMe == 0) ClearSaveMeSquare(xRandom, yRandom);
}

void Cells::ClearSaveMeSquare(int xRandom, int yRandom) {
  BoardSeams& seams = BoardSeams::Current();
  seams.soundManager.PlaySound("erase", kEraseVolume);
  for (int i = xRandom; i < xRandom + kSquare; ++i)
    for (int j = yRandom; j < yRandom + kSquare; ++j) EatCell(i, j, 0, cells[i][j]->IdSprite, false);
  Data::isGameOver = false;
  seams.manager.CheckAbilitiContinue();
}
