#pragma once
// The bot's choice of a move: among the placements the game accepts, the one that clears the
// most lines and then the one that leaves the fewest isolated empty cells (empty cells whose
// four neighbours are all filled or off the board), after the lines are cleared. Ties go to
// the first candidate, so the choice is fully determined by the board and the offered pieces.

#include <optional>
#include <string>
#include <vector>

#include "game/board/BPoint.h"

namespace sim {

// Occupancy of an N x N board, [row][column], row 0 at the bottom.
using Occupancy = std::vector<std::vector<bool>>;

struct Placement {
  int slot = 0;            // the piece's tray slot
  int row = 0, column = 0; // where its anchor cell goes
  std::vector<BPoint> cells;  // the board cells it covers
};

struct PlacementScore {
  int lines = 0;
  int isolatedEmpty = 0;
};

// Lines completed by placing the cells, and isolated empty cells once they are cleared.
PlacementScore ScorePlacement(const Occupancy& board, const std::vector<BPoint>& cells);

struct Choice {
  Placement placement;
  PlacementScore score;
};

std::optional<Choice> ChoosePlacement(const Occupancy& board, const std::vector<Placement>& candidates);

}  // namespace sim
