# Sourced by the window scripts: runs the game in a real window under X and closes it again.
# The X, D-Bus and GL libraries of a real window keep a few allocations to the end; in
# sanitizer builds they are not ours to report (the headless runs check our leaks).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# start_game PROGRAM ARGS...: starts the game and sets pid, and window once the window is up.
# A script that stops early takes the game down with it.
start_game() {
  "$@" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=$(xdotool search --sync --name '^Block Vantor$' | head -1)
}

# wait_for_game: waits for the game to end on its own; its failure is the script's.
wait_for_game() {
  wait "$pid"
  trap - EXIT
}

# close_game: closes the game the way a window manager's close does (a SIGTERM, which SDL turns
# into a quit) and waits for it to end.
close_game() {
  kill -TERM "$pid"
  wait_for_game
}
