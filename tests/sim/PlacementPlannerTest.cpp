// The bot's choice among accepted placements: most lines first, then fewest isolated holes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/PlacementPlanner.h"

namespace {

using sim::Occupancy;
using sim::Placement;

// Rows given top first, as they read on screen; '#' is a filled cell.
Occupancy Board(std::vector<std::string> rowsTopFirst) {
  // The board is square: the number of strings gives its width too, so each string needs at least
  // that many characters.
  const int n = static_cast<int>(rowsTopFirst.size());
  Occupancy board(n, std::vector<bool>(n, false));
  // Turns the picture upside down, since row 0 is the bottom row: of four strings the first
  // becomes row 3 and the last row 0.
  for (int r = 0; r < n; ++r)
    for (int j = 0; j < n; ++j) board[n - 1 - r][j] = rowsTopFirst[r][j] == '#';
  return board;
}

Placement At(int slot, std::vector<std::pair<int, int>> cells) {
  // The first cell doubles as the anchor, so the list must not be empty.
  Placement placement{slot, cells[0].first, cells[0].second, {}};
  for (auto [i, j] : cells) placement.cells.emplace_back(i, j, 1);
  return placement;
}

TEST(PlacementPlannerTest, ScoresLinesAndTheHolesLeftAfterClearing) {
  const Occupancy board = Board({
      "....",
      "#.#.",
      "###.",
      "###.",
  });
  struct Case {
    const char* what;
    Placement placement;
    int lines, isolated;
  };
  // Rows 0 and 1 lack just column 3, so filling that column clears two rows and itself. A cell at
  // (3,1) closes the last open side of (2,1) and of (3,0). A cell at (3,2) fills column 2, whose
  // clearing opens (2,1) again.
  const Case cases[] = {
      {"the right column completes itself and two rows", At(0, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}), 3, 0},
      {"no line; boxes in (2,1) and the corner (3,0)", At(0, {{3, 1}}), 0, 2},
      {"a completed column frees the boxed-in cell beside it", At(0, {{3, 2}}), 1, 0},
  };
  for (const Case& c : cases) {
    const sim::PlacementScore score = sim::ScorePlacement(board, c.placement.cells);
    EXPECT_EQ(score.lines, c.lines) << c.what;
    EXPECT_EQ(score.isolatedEmpty, c.isolated) << c.what;
  }
}

TEST(PlacementPlannerTest, PrefersMoreLinesThenFewerHolesThenTheFirstCandidate) {
  const Occupancy board = Board({
      "....",
      "....",
      "#...",
      "###.",
  });
  const Placement plain = At(0, {{2, 0}});        // no line, no hole
  const Placement boxing = At(1, {{1, 3}});       // no line, boxes in the corner (0,3)
  const Placement clearing = At(2, {{0, 3}});     // completes row 0
  const Placement laterPlain = At(1, {{3, 3}});   // as good as `plain`, but later

  // The clearing placement comes last, so it can win by its line but not by its position.
  auto best = sim::ChoosePlacement(board, {plain, boxing, clearing});
  ASSERT_TRUE(best);
  EXPECT_EQ(best->placement.slot, 2);
  EXPECT_EQ(best->score.lines, 1);

  // No candidate has a line here: boxing leaves one hole, the other two none.
  best = sim::ChoosePlacement(board, {boxing, plain, laterPlain});
  ASSERT_TRUE(best);
  EXPECT_EQ(best->placement.slot, 0) << "fewer holes wins, and a tie keeps the earlier candidate";
  EXPECT_EQ(best->score.isolatedEmpty, 0);

  // Without candidates there is no choice, and the result is empty.
  EXPECT_FALSE(sim::ChoosePlacement(board, {}));
}

}  // namespace
