#!/usr/bin/env bash
# The monkey soak: vantor-sim of the debug preset (AddressSanitizer, UndefinedBehaviorSanitizer)
# plays STEPS random steps in every variant after the tutorial, and STEPS / 10 in the tutorial
# and from the menu, checking the player's invariants after each step. Runs JOBS (default 4) at a time; prints
# each run's summary and stops with exit 1 and the broken invariant or the sanitizer report.
#   scripts/monkey.sh [STEPS] [SEED]   (default 100000 steps, seed 1; SIM=another vantor-sim, OUT=its folder)
set -euo pipefail
cd "$(dirname "$0")/.."
steps="${1:-100000}"
seed="${2:-1}"
jobs="${JOBS:-4}"
sim="${SIM:-build/debug/app/sim/vantor-sim}"  # SIM: another build of it
[ -x "$sim" ] || bash scripts/build.sh debug
out="${OUT:-build/debug/monkey}"
rm -rf "$out"
mkdir -p "$out"

tenth=$(( steps / 10 > 0 ? steps / 10 : 1 ))
runs=()
for variant in 8 9 10 11; do runs+=("--variant $variant --skip-tutorial --monkey $steps"); done
# The tutorial, where the monkey rarely gets on, and the menu, where its taps choose the variant.
runs+=("--variant 8 --monkey $tenth" "--from-menu --skip-tutorial --monkey $tenth")

run() {
  local index="$1"; shift
  "$sim" --data-dir "$out/data-$index" --seed "$seed" "$@" >"$out/run-$index.out" 2>"$out/run-$index.err"
}
for index in "${!runs[@]}"; do
  # shellcheck disable=SC2086
  run "$index" ${runs[$index]} &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait || true
# A run that ended well printed its summary; a broken invariant or a sanitizer abort did not.
failed=0
for index in "${!runs[@]}"; do
  echo "monkey ${runs[$index]}: $(tail -1 "$out/run-$index.out")"
  if ! grep -q '"monkey":"done"' "$out/run-$index.out"; then
    failed=1
    tail -40 "$out/run-$index.err"
  fi
done
exit "$failed"
