#!/usr/bin/env bash
# Run under an X display: a fresh install opens the game in a 450 x 800 window, which shows the
# menu; the classic card is clicked once the intro is over, and the first tutorial step is
# played by dragging its piece with the real mouse along the hand's path. Then the game is
# closed the way a window manager's close does, which saves the board through the pause.
set -euo pipefail
source "$(dirname "$0")/game-window.sh"
source "$(dirname "$0")/mouse-drag.sh"
vantor="$1"
data="$2"
start_game "$vantor" --data-dir "$data" --window 450x800 --seed 7
# The menu takes a choice 2.4 s after it opens. The 720 x 1280 canvas is drawn at 0.625, so
# the classic card, 80 above the middle, is at (225, 350). A click before the intro's end or
# after the choice changes nothing, and in the play scene that point is on the board, where a
# click does nothing either; so the card is clicked a few times to be sure on a busy machine.
sleep 3
for attempt in 1 2 3; do
  xdotool mousemove --window "$window" 225 350 click 1
  sleep 1
done
# The play scene loads 2.3 s after the accepted click, the first step 2.2 s later, and the hand
# rests on its target 2.0 s after that. The view is 12.8 units high: 62.5 points a unit with
# the world's origin at (225, 400). The step's piece waits in the middle slot at (0, -4.04);
# the hand's fingertip ends at (0.65, 0.51), where the finger lets go. A drag that comes too
# early finds no piece, and one after the step is done presses the next step's piece and is
# refused there, so the drag is repeated.
sleep 7
for attempt in 1 2 3; do
  mouse_drag "$window" 225 652 266 368 12 0.05
  sleep 1.5
done
close_game
