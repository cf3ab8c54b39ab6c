#!/usr/bin/env bash
# Configures and builds one preset (debug or release). Used by play.sh and test.sh.
set -euo pipefail
preset="${1:-release}"
cd "$(dirname "$0")/.."
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -- -j "$jobs"
