#!/usr/bin/env bash
# Desktop figures: the game in a real window under Xvfb on the GL renderer (llvmpipe held to
# two threads, like a two-core machine), restored from a save where one drop of the tray's
# first piece clears five lines at once, the busiest moment of play. Prints the time from
# start to the first frame, the main thread's CPU time a frame and the peak resident memory
# (the highest of the runs below, each run's own after it).
# Then the menu as the game opens: the time to its first frame, and the frames from a tap on
# the classic card to the play scene's first frame, with the scene load apart.
# A second run reaches a dead end, takes the second chance and watches the advertisement card
# to its end (the card opens, counts down and closes, the square clears); a third writes a
# picture of the screen as the new-best share does, and prints that frame's CPU time.
# Usage: bench/desktop/run.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
vantor="$build/app/desktop/vantor"
prefs="$build/app/prefs/vantor-prefs"
for program in "$vantor" "$prefs"; do
  [ -x "$program" ] || { echo "bench: $program is missing; build the release preset first" >&2; exit 1; }
done
for program in xvfb-run xdotool python3; do
  command -v "$program" >/dev/null || { echo "bench: $program is not installed (scripts/setup.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$prefs" --data-dir "$work" set BlockVantorblock_vantor_help System.Int32 4 >/dev/null
"$prefs" --data-dir "$work" set MapData0808 System.String "$(cat tests/app/fixtures/five-lines.json)" >/dev/null

cat >"$work/play.sh" <<'PLAY'
set -euo pipefail
source tests/app/mouse-drag.sh  # run from the repository's root
LP_NUM_THREADS=2 "$1" --variant 8 --data-dir "$2" --window 450x800 --seed 3 --stats "$2/stats.json" 2>"$2/game.log" &
pid=$!
window=$(xdotool search --sync --name '^Block Vantor$' | head -1)
sleep 4
# The standing line of four goes from tray slot 0 (-2.2, -4.04) to column 7, rows 0-3: its
# middle at (2.94, -0.89), the finger 2.6 below; 62.5 points a unit, origin at (225, 400).
from_x=88 from_y=652 to_x=409 to_y=618
mouse_drag "$window" $from_x $from_y $to_x $to_y 15 0.04
sleep 3
kill -TERM $pid
wait $pid
PLAY
xvfb-run -a -s "-screen 0 1080x1920x24" bash "$work/play.sh" "$vantor" "$work"

offer="$work/offer"
mkdir -p "$offer"
"$prefs" --data-dir "$offer" set BlockVantorblock_vantor_help System.Int32 4 >/dev/null
"$prefs" --data-dir "$offer" set MapData0808 System.String "$(cat tests/app/fixtures/dead-end.json)" >/dev/null
cat >"$work/offer.sh" <<'OFFER'
set -euo pipefail
source tests/app/mouse-drag.sh
LP_NUM_THREADS=2 "$1" --variant 8 --data-dir "$2" --window 450x800 --seed 3 --stats "$2/stats.json" 2>"$2/game.log" &
pid=$!
window=$(xdotool search --sync --name '^Block Vantor$' | head -1)
sleep 4
# The single square from tray slot 0 to cell (0, 0) at (-2.94, -2.15): nothing fits any more.
mouse_drag "$window" 88 652 41 697 15 0.04
sleep 1.5
# The offer's "Watch video" button: 330 canvas units below the middle, 0.417 pixels a unit.
xdotool mousemove --window "$window" 225 537 mousedown 1 sleep 0.05 mouseup 1
sleep 8
kill -TERM $pid
wait $pid
OFFER
xvfb-run -a -s "-screen 0 1080x1920x24" bash "$work/offer.sh" "$vantor" "$offer"

LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1080x1920x24" "$vantor" --variant 8 --data-dir "$offer" --window 450x800 --seed 3 \
  --screenshot "$work/share.png" --after 4 --stats "$work/share-stats.json" 2>/dev/null

menu="$work/menu"
mkdir -p "$menu"
"$prefs" --data-dir "$menu" set BlockVantorblock_vantor_help System.Int32 4 >/dev/null
"$prefs" --data-dir "$menu" set MapData0808 System.String "$(cat tests/app/fixtures/five-lines.json)" >/dev/null
cat >"$work/menu.sh" <<'MENU'
set -euo pipefail
LP_NUM_THREADS=2 "$1" --data-dir "$2" --window 450x800 --seed 3 --stats "$2/stats.json" 2>"$2/game.log" &
pid=$!
window=$(xdotool search --sync --name '^Block Vantor$' | head -1)
# The menu takes a choice 2.4 s after it opens; the classic card is at (225, 350).
sleep 4
xdotool mousemove --window "$window" 225 350 click 1
sleep 5
kill -TERM $pid
wait $pid
MENU
xvfb-run -a -s "-screen 0 1080x1920x24" bash "$work/menu.sh" "$vantor" "$menu"

python3 - "$work/stats.json" "$offer/stats.json" "$offer/game.log" "$work/share-stats.json" "$menu/stats.json" <<'SUMMARY'
import json, statistics, sys
stats = json.load(open(sys.argv[1]))
frames = list(zip(stats["frameStartSeconds"], stats["frameCpuMs"], stats["frameWorkMs"]))
# The opening (scene build, first rasters of every sprite, the saved game laid out) is over by
# 3.5 s; the drop comes about 4.5 s after the start.
LOADED = 3.5
opening = [f for f in frames if f[0] < LOADED]
play = [f for f in frames if f[0] >= LOADED]
# The busiest moment: the one-second span of play with the most main-thread CPU in it.
best, busiest = -1.0, []
for i, (start, _, _) in enumerate(play):
    span = [f for f in play[i:] if f[0] < start + 1.0]
    total = sum(f[1] for f in span)
    if total > best:
        best, busiest = total, span
def line(name, values):
    values = sorted(values)
    p95 = values[min(len(values) - 1, int(0.95 * len(values)))]
    print(f"  {name:28s} median {statistics.median(values):6.2f} ms   p95 {p95:6.2f} ms   max {values[-1]:6.2f} ms")
print(f"start to first frame          {stats['firstFrameSeconds'] * 1000:7.1f} ms   (limit 300 ms)")
runs = {"play": stats, "second chance": json.load(open(sys.argv[2])), "share": json.load(open(sys.argv[4])),
        "menu": json.load(open(sys.argv[5]))}
peaks = ", ".join(f"{name} {run['peakResidentMegabytes']:.1f}" for name, run in runs.items())
highest = max(run["peakResidentMegabytes"] for run in runs.values())
print(f"peak resident memory          {highest:7.1f} MB   (limit 120 MB; {peaks})")
print(f"opening, {len(opening)} frames up to {LOADED} s:")
line("CPU a frame (first excluded)", [f[1] for f in opening[1:]])
print(f"  first frame                  {opening[0][1]:6.2f} ms CPU")
print(f"play, {len(play)} frames; busiest second from {busiest[0][0]:.2f} s ({len(busiest)} frames):")
line("CPU a frame (limit 2 ms)", [f[1] for f in busiest])
line("work before the present", [f[2] for f in busiest])
worst = sorted(busiest, key=lambda f: -f[1])[:3]
print("  slowest frames at          " + ", ".join(f"{f[0]:.2f} s: {f[1]:.2f} ms" for f in worst))

offer = json.load(open(sys.argv[2]))
frames = list(zip(offer["frameStartSeconds"], offer["frameCpuMs"], offer["frameWorkMs"]))
after = [f for f in frames if f[0] >= LOADED]
print(f"second chance, {len(after)} frames from {LOADED} s (offer, card open, countdown, close, clear):")
line("CPU a frame (limit 2 ms)", [f[1] for f in after])
worst = sorted(after, key=lambda f: -f[1])[:3]
print("  slowest frames at          " + ", ".join(f"{f[0]:.2f} s: {f[1]:.2f} ms" for f in worst))
share = json.load(open(sys.argv[4]))
print(f"screen picture for a share    {share['frameCpuMs'][-1]:7.2f} ms CPU in its frame (limit 50 ms)")

menu = json.load(open(sys.argv[5]))
starts, cpu = menu["frameStartSeconds"], menu["frameCpuMs"]
print(f"start to the menu's first frame {menu['firstFrameSeconds'] * 1000:5.1f} ms   (limit 300 ms)")
loads = [l for l in menu["sceneLoads"] if l["scene"] == "GamePlay"]
if not loads:
    print("  the tap on the classic card led to no play scene")
else:
    # The play scene loads 2.3 s after the tap; its first frame is the one after the load.
    load = loads[0]["frame"]
    tap = [k for k in range(load) if starts[k] >= starts[load] - 2.3 - 0.05]
    print(f"tap to the play scene, {len(tap)} frames before the load:")
    line("CPU a frame (limit 2 ms)", [cpu[k] for k in tap])
    print(f"  the scene load               {cpu[load]:6.2f} ms CPU (limit 50 ms)")
    if load + 1 < len(cpu):
        print(f"  the play scene's first frame {cpu[load + 1]:6.2f} ms CPU")
SUMMARY
