#pragma once
// The play screen's display in the world: the score and best counters above the board, the
// score labels and praise of a clear, and the light sweep over the board.

void CreatePlayScreenDisplay();
