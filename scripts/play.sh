#!/usr/bin/env bash
# Sets up the machine, builds the release preset and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
if [ -x build/release/app/desktop/vantor ]; then
  exec build/release/app/desktop/vantor "$@"
fi
# No desktop game in this build yet: run the headless demo, which writes a picture of its last frame.
exec build/release/app/demo/vantor-demo "$@"
