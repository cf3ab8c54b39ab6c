#!/usr/bin/env bash
# Sets up the machine, then builds and runs the whole test suite twice: under the debug preset
# (AddressSanitizer and UndefinedBehaviorSanitizer) and under the release preset; then builds
# the web version and runs the browser tests on it in headless Chromium; then a bounded monkey
# soak on the debug build and each fuzz target for 20 s on its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
for preset in debug release; do
  echo "== $preset =="
  bash scripts/build.sh "$preset"
  ctest --preset "$preset" -j "$jobs"
done
echo "== web =="
bash scripts/build-web.sh
node tests/web/run-tests.js build/web/site build/release/app/prefs/vantor-prefs
echo "== monkey soak =="
JOBS="$jobs" bash scripts/monkey.sh 5000
echo "== fuzz =="
bash scripts/fuzz.sh 20
