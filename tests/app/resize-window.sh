#!/usr/bin/env bash
# Run under an X display: starts the game with a timed screenshot and resizes its window
# through a series of shapes well before the shot is taken (a slow machine may show the window
# late); the last size is the shot's size.
set -euo pipefail
# The X, D-Bus and GL libraries of a real window keep a few allocations to the end; in
# sanitizer builds they are not ours to report (the headless runs check our leaks).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
vantor="$1"
data="$2"
shot="$3"
"$vantor" --variant 8 --data-dir "$data" --window 450x800 --screenshot "$shot" --after 12 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --name '^Block Vantor$' | head -1)
for size in "800 450" "120 90" "1000 1800" "333 777" "1 1" "600 500"; do
  sleep 0.6
  xdotool windowsize "$window" $size
done
wait "$pid"
trap - EXIT
