#pragma once
// Shared by the saved-game and tutorial-step targets: a record read from any text, cut down to
// what the game restores, must hold only what a board and a tray can show, and must come back
// the same through the JSON the game writes.

#include <cmath>
#include <cstdlib>
#include <string>

#include "game/flow/GameData.h"
#include "game/flow/SavedGameRules.h"

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

inline void CheckRestorable(const std::string& text, const RecordLimits& limits) {
  const std::optional<GameData> parsed = GameData::Parse(text);
  if (!parsed) return;
  const RestorableGame game = RestorableRecord(*parsed, limits);
  const GameData& record = game.record;
  Check(record.score >= 0 && record.countStep >= 0);
  Check(std::isfinite(record.countTimeLeft) && record.countTimeLeft >= 0);
  Check(static_cast<int>(record.blocks.size()) <= MOST_PIECES_IN_A_TRAY);
  Check(static_cast<int>(record.cells.size()) <= limits.boardSize * limits.boardSize);
  for (const GameData::CellData& c : record.cells)
    Check(c.i >= 0 && c.i < limits.boardSize && c.j >= 0 && c.j < limits.boardSize && c.status >= 0 &&
          c.status <= limits.highestStatus && c.idSprite >= 0 && c.idSprite < limits.jewelCount);
  for (const GameData::BlockData& b : record.blocks)
    Check(b.id >= 0 && b.id < limits.pieceKinds && b.idPosInBot >= 0 && b.idPosInBot < limits.traySlots &&
          b.idTypeJewel >= 0 && b.idTypeJewel < limits.jewelCount);

  // What the game would save of it reads back to the same record, with nothing left out.
  const std::optional<GameData> again = GameData::Parse(record.ToJsonText());
  Check(again.has_value());
  const RestorableGame twice = RestorableRecord(*again, limits);
  Check(twice.skipped == 0 && twice.record.ToJsonText() == record.ToJsonText());
}

}  // namespace fuzz
