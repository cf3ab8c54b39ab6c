#!/usr/bin/env bash
# Run under an X display: starts the game in a 450 x 800 window, drags the tray's first piece
# onto the middle of the board with the real mouse, then closes the game the way a window
# manager's close does (SDL turns the signal into a quit, which saves through the pause).
set -euo pipefail
source "$(dirname "$0")/game-window.sh"
source "$(dirname "$0")/mouse-drag.sh"
vantor="$1"
data="$2"
start_game "$vantor" --variant 8 --data-dir "$data" --window 450x800 --seed 7
# The board is built and the game loaded a little under 3 s after the start, later on a slow or
# busy machine. The drag is repeated a few times: once the piece is on the board its slot stays
# empty, so a later drag from there picks nothing and changes nothing.
# The view is 12.8 units high, so 62.5 points a unit with the world's origin at (225, 400).
# Tray slot 0 lies at (-2.2, -4.04); a held piece floats 2.6 units above the finger, so the
# finger goes to 2.6 below the board's middle (0, 0.79).
from_x=88 from_y=652 to_x=225 to_y=513
sleep 3
for attempt in 1 2 3 4 5 6; do
  mouse_drag "$window" "$from_x" "$from_y" "$to_x" "$to_y" 12 0.05
  sleep 1
done
close_game
