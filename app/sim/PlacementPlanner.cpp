/*
 * Tries each candidate on a copy of the board, clears the lines it completes there, and counts
 * what is left. ScorePlacement turns one placement into a score; ChoosePlacement scores the
 * candidates in order and keeps the best, or returns nothing when there are none.
 */
#include "app/sim/PlacementPlanner.h"

namespace sim {

namespace {

int CountIsolatedEmpty(const Occupancy& board) {
  const int n = static_cast<int>(board.size());
  // The bounds tests come first, so board[i][j] is read only for cells on the board.
  auto filledOrOff = [&](int i, int j) { return i < 0 || j < 0 || i >= n || j >= n || board[i][j]; };
  int isolated = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (!board[i][j] && filledOrOff(i - 1, j) && filledOrOff(i + 1, j) && filledOrOff(i, j - 1) &&
          filledOrOff(i, j + 1))
        ++isolated;
  return isolated;
}

}  // namespace

PlacementScore ScorePlacement(const Occupancy& board, const std::vector<BPoint>& cells) {
  Occupancy after = board;
  const int n = static_cast<int>(after.size());
  for (const BPoint& cell : cells)
    if (cell.x >= 0 && cell.y >= 0 && cell.x < n && cell.y < n) after[cell.x][cell.y] = true;
  std::vector<bool> fullRow(n, true), fullColumn(n, true);
  // One empty cell rules out both its row and its column. The full lines are settled before
  // clearing starts, so a cell where a full row crosses a full column counts for both.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (!after[i][j]) fullRow[i] = fullColumn[j] = false;
  PlacementScore score;
  for (int k = 0; k < n; ++k) score.lines += static_cast<int>(fullRow[k]) + static_cast<int>(fullColumn[k]);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (fullRow[i] || fullColumn[j]) after[i][j] = false;
  score.isolatedEmpty = CountIsolatedEmpty(after);
  return score;
}

std::optional<Choice> ChoosePlacement(const Occupancy& board, const std::vector<Placement>& candidates) {
  std::optional<Choice> best;
  for (const Placement& candidate : candidates) {
    PlacementScore score = ScorePlacement(board, candidate.cells);
    // Two lines with five isolated cells beat one line with none.
    const bool better = !best || score.lines > best->score.lines ||
                        (score.lines == best->score.lines && score.isolatedEmpty < best->score.isolatedEmpty);
    if (better) best = Choice{candidate, score};
  }
  return best;
}

}  // namespace sim
