#!/usr/bin/env bash
# Sets up the machine, builds the release preset and starts the game. Extra arguments go to the game.
# When neither the arguments (--server URL) nor the build's settings name a leaderboard server,
# a local one is started on 127.0.0.1 with its SQLite file in the game's data folder, and is
# stopped when the game ends, so the leaderboard works out of the box.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
game=build/release/app/desktop/vantor
server=build/release/server/vantor-leaderboard
if [ ! -x "$game" ]; then
  # No desktop game in this build yet: run the headless demo, which writes a picture of its last frame.
  exec build/release/app/demo/vantor-demo "$@"
fi

data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/BlockVantor/BlockVantor"
server_given=no
previous=""
for argument in "$@"; do
  [ "$previous" = "--data-dir" ] && data_dir="$argument"
  [ "$argument" = "--server" ] && server_given=yes
  previous="$argument"
done
if [ "$server_given" = yes ] || [ ! -x "$server" ] ||
   grep -Eq '"leaderboardServer"[[:space:]]*:[[:space:]]*"[^"]+"' assets/Settings/build.json; then
  exec "$game" "$@"
fi

mkdir -p "$data_dir"
log="$(mktemp)"
"$server" --listen 127.0.0.1 --port 0 --store "sqlite:$data_dir/leaderboard.db" >"$log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -f "$log"' EXIT
address=""
for _ in $(seq 1 100); do
  address="$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$log" | head -n 1 || true)"
  [ -n "$address" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$address" ]; then
  echo "play.sh: the local leaderboard server did not start; playing without it" >&2
  cat "$log" >&2
  "$game" "$@"
else
  "$game" --server "$address" "$@"
fi
