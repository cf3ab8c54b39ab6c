#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer) and runs every fuzz target on its seed corpus for
# SECONDS each (default 20), one after the other. New inputs go to build/fuzz/corpus/<target>,
# never into the repository; a crash, a hang or a sanitizer report stops the run with the
# target's report and exit 1. Prints per target the executions, the coverage and peak memory.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]        (JOBS=N limits the build's parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- -j "$jobs" >/dev/null
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then mapfile -t targets < build/fuzz/fuzz-targets.txt; fi
# Seeds that hold bytes no text file can (a NUL, a stray byte-order mark) are kept in the
# repository as hex text, one NAME.hex each, and turned back into bytes here.
seed_folder() {
  local source="fuzz/corpus/$1" seeds="build/fuzz/seeds/$1" file
  rm -rf "$seeds"
  mkdir -p "$seeds"
  for file in "$source"/*; do
    case "$file" in
      *.hex) python3 -c 'import sys; open(sys.argv[2], "wb").write(bytes.fromhex(open(sys.argv[1]).read()))' \
               "$file" "$seeds/$(basename "$file" .hex)" ;;
      *) cp "$file" "$seeds/" ;;
    esac
  done
  echo "$seeds"
}
for target in "${targets[@]}"; do
  work="build/fuzz/corpus/$target"
  mkdir -p "$work" "build/fuzz/crashes/$target"
  seeds="$(seed_folder "$target")"
  log="build/fuzz/$target.log"
  # -timeout: an input taking a second is a hang; -rss_limit_mb: one that eats memory is a fault.
  if ! "build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/$target/" "$work" "$seeds" >"$log" 2>&1; then
    tail -60 "$log"
    echo "fuzz $target failed; the input is in build/fuzz/crashes/$target/, the log in $log"
    exit 1
  fi
  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)"
  echo "fuzz $target ${seconds}s: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') executions," \
    "$(echo "$done_line" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+'), $(echo "$done_line" | grep -oE 'rss: [0-9]+Mb')"
done
