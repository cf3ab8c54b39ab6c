#!/usr/bin/env bash
# Run under an X display: starts the game in a 450 x 800 window, opens the settings panel with
# the real mouse, switches the sound off, resumes, then closes the game as a window manager does.
set -euo pipefail
source "$(dirname "$0")/game-window.sh"
vantor="$1"
data="$2"
start_game "$vantor" --variant 8 --data-dir "$data" --window 450x800 --seed 7
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool click 1
  # The panel's pulse and the button's own take 0.4 s.
  sleep 0.8
}
# The world view is 12.8 units high: 62.5 points a unit, origin at (225, 400); the settings
# button lies at (2.85, 5.55). The panels are laid out on 720 x 1280 and drawn at 0.625: the
# sound switch at (-90, 140) from the middle, resume at the middle.
sleep 3
click 403 53
click 169 312
click 225 400
close_game
