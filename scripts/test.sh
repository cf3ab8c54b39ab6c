#!/usr/bin/env bash
# Sets up the machine, then builds and runs the whole test suite twice: under the debug preset
# (AddressSanitizer and UndefinedBehaviorSanitizer) and under the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
for preset in debug release; do
  echo "== $preset =="
  bash scripts/build.sh "$preset"
  ctest --preset "$preset" -j "$jobs"
done
