#!/usr/bin/env bash
# Run under an X display: starts the game with a timed screenshot and resizes its window
# through a series of shapes well before the shot is taken (a slow machine may show the window
# late); the last size is the shot's size.
set -euo pipefail
source "$(dirname "$0")/game-window.sh"
vantor="$1"
data="$2"
shot="$3"
start_game "$vantor" --variant 8 --data-dir "$data" --window 450x800 --screenshot "$shot" --after 12
for size in "800 450" "120 90" "1000 1800" "333 777" "1 1" "600 500"; do
  sleep 0.6
  xdotool windowsize "$window" $size
done
wait_for_game
