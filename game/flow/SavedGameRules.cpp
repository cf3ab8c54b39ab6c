/*
 * Rebuilds a stored record value by value into a fresh one, replacing unusable numbers, leaving
 * out unusable cells and pieces, and counting each rejection.
 */
#include "game/flow/SavedGameRules.h"

#include <cmath>
#include <vector>

namespace {

bool InRange(int value, int end) { return value >= 0 && value < end; }

}  // namespace

RestorableGame RestorableRecord(const GameData& stored, const RecordLimits& limits) {
  RestorableGame game;
  GameData& record = game.record;
  auto keep = [&game](bool sound) {
    if (!sound) ++game.skipped;
    return sound;
  };

  record.score = keep(stored.score >= 0) ? stored.score : 0;
  record.countStep = keep(stored.countStep >= 0) ? stored.countStep : 0;
  const float seconds = stored.countTimeLeft;
  record.countTimeLeft =
      keep(std::isfinite(seconds) && seconds >= 0 && seconds <= MOST_SECONDS_LEFT) ? seconds : limits.fallbackSeconds;

  const int n = limits.boardSize;
  std::vector<bool> taken(static_cast<size_t>(n > 0 ? n * n : 0), false);
  for (const GameData::CellData& c : stored.cells) {
    // onBoard guards the index into taken, so it must be tested first: on a board of 8, cell (2,
    // 3) is entry 2 * 8 + 3 = 19.
    const bool onBoard = InRange(c.i, n) && InRange(c.j, n);
    // A repeated cell would stack a second token on it.
    const bool first = onBoard && !taken[static_cast<size_t>(c.i * n + c.j)];
    if (!keep(first && InRange(c.status, limits.highestStatus + 1) && InRange(c.idSprite, limits.jewelCount))) continue;
    // Marked only once accepted, so a damaged entry does not block a later good one for the same
    // cell.
    taken[static_cast<size_t>(c.i * n + c.j)] = true;
    record.cells.push_back(c);
  }

  for (const GameData::BlockData& b : stored.blocks) {
    // Counts the accepted pieces, so rejected ones use up no room.
    const bool room = static_cast<int>(record.blocks.size()) < MOST_PIECES_IN_A_TRAY;
    if (!keep(room && InRange(b.id, limits.pieceKinds) && InRange(b.idPosInBot, limits.traySlots) &&
              InRange(b.idTypeJewel, limits.jewelCount)))
      continue;
    record.blocks.push_back(b);
  }
  return game;
}
