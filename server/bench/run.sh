#!/usr/bin/env bash
# Figures of the leaderboard server on this machine, all from loopback and in one run:
#  1. Redis store, 100,000 players a board, wrk with 256 connections, 90% reads / 10% submissions:
#     requests a second and latency percentiles;
#  2. raw Redis doing the same commands (redis-benchmark, 256 connections) and our throughput as
#     a ratio of it;
#  3. the same load on the SQLite store;
#  4. throughput with 1, 2 and 4 server processes sharing one port and one Redis.
# Usage: server/bench/run.sh [build folder, default build/release] [seconds a load, default 8]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
seconds="${2:-8}"
cmake --build "$build" --target vantor-leaderboard vantor-leaderboard-seed >/dev/null
server="$build/server/vantor-leaderboard"
seed="$build/server/vantor-leaderboard-seed"
players=100000
work="$(mktemp -d /tmp/vantor-bench.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 1 300); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.1; done; return 1; }

# Starts N servers on one port, which it leaves in $port; their ids go to $servers.
servers=()
start_servers() {
  local store="$1" count="$2"
  port="$(free_port)"
  servers=()
  for _ in $(seq 1 "$count"); do
    "$server" --port "$port" --store "$store" --threads 320 --reuse-port \
      --rate-address 0 --rate-token 0 --rate-register 0 >/dev/null &
    servers+=($!)
    pids+=($!)
  done
  wait_port "$port"
}
stop_servers() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  servers=()
}

# Runs the mixed load; prints "requests/s p50 p99" (latencies in ms).
mixed_load() {
  TOKENS="$2" wrk -t8 -c256 -d"${seconds}s" --latency -s server/bench/mixed.lua "http://127.0.0.1:$1" > "$work/wrk.txt"
  python3 - "$work/wrk.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
def ms(label):
    m = re.search(r"^\s+%s\s+([\d.]+)(us|ms|s)\s*$" % label, text, re.M)
    value, unit = float(m.group(1)), m.group(2)
    return value / 1000 if unit == "us" else value * 1000 if unit == "s" else value
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
errors = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
socket_errors = re.search(r"Socket errors: (.*)", text)
print(f"{rps:.0f} {ms('50%'):.2f} {ms('99%'):.2f} {errors.group(1) if errors else 0} "
      f"{'none' if not socket_errors else socket_errors.group(1).replace(' ', '')}")
PY
}

redis_port="$(free_port)"
# Redis's own threads read and write the sockets, so that its main thread only runs commands.
redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$work" --save '' \
  --appendonly yes --appendfsync no --io-threads 4 --io-threads-do-reads yes --logfile "$work/redis.log" &
pids+=($!)
wait_port "$redis_port"
redis="redis://127.0.0.1:$redis_port"

echo "seeding $players players on each of the boards 8 to 11 (Redis and SQLite)..."
"$seed" "$redis" "$players" "$work/redis-tokens.txt" > "$work/seed-redis.txt"
"$seed" "sqlite:$work/boards.db" "$players" "$work/sqlite-tokens.txt" > /dev/null
read -r _ sample_id sample_hash < <(grep '^sample-player' "$work/seed-redis.txt")
read -r _ script < <(grep '^standing-script' "$work/seed-redis.txt")

echo
for policy in always everysec; do
  redis-cli -p "$redis_port" CONFIG SET appendfsync "$policy" >/dev/null
  echo "== Redis store (appendfsync $policy), 1 server, wrk -c256, 90% reads / 10% submissions =="
  start_servers "$redis" 1
  read -r ours p50 p99 non2xx sockerr < <(mixed_load "$port" "$work/redis-tokens.txt")
  echo "requests/s: $ours   p50: ${p50} ms   p99: ${p99} ms   non-2xx: $non2xx   socket errors: $sockerr"
  stop_servers
  echo
done
# The comparison and the scaling run on the last policy: fsync on every write is measured above.

echo "== raw Redis, the same commands (redis-benchmark -c256, appendfsync $policy) =="
bench() { redis-benchmark -p "$redis_port" -c 256 -n 200000 -r 100000 -q "$@" | grep -o '[0-9.]* requests per second' | cut -d' ' -f1; }
keys=(4 "{lb:8}:z" "{lb:8}:m" "{lb:8}:n" "{lb:8}:seq")
auth="$(bench HMGET "tok:$sample_hash" id name)"
read_script="$(bench EVALSHA "$script" "${keys[@]}" "$sample_id" Sample '' 10 2)"
# Random players with random scores, so that every call really writes.
write_script="$(bench EVALSHA "$script" "${keys[@]}" "p__rand_int__" Sample __rand_int__ 10 2)"
python3 - "$auth" "$read_script" "$write_script" "$ours" <<'PY'
import sys
auth, read, write, ours = map(float, sys.argv[1:])
# Each of our requests is one token lookup plus one board script (90% read, 10% write):
# Redis runs commands one at a time, so their times add up.
raw = 1 / (1 / auth + 0.9 / read + 0.1 / write)
print(f"HMGET token: {auth:.0f}/s   board script read: {read:.0f}/s   write: {write:.0f}/s")
print(f"raw Redis for the same mix: {raw:.0f} requests/s   ours / raw: {ours / raw:.2f}")
PY

echo
echo "== server processes sharing one Redis (--reuse-port, appendfsync $policy) =="
for count in 1 2 4; do
  start_servers "$redis" "$count"
  read -r rps p50 p99 non2xx _ < <(mixed_load "$port" "$work/redis-tokens.txt")
  echo "processes $count: $rps requests/s   p99: ${p99} ms   non-2xx: $non2xx"
  stop_servers
done
echo
echo "== SQLite store (WAL, synchronous=FULL), 1 server, same load =="
start_servers "sqlite:$work/boards.db" 1
read -r rps p50 p99 non2xx sockerr < <(mixed_load "$port" "$work/sqlite-tokens.txt")
echo "requests/s: $rps   p50: ${p50} ms   p99: ${p99} ms   non-2xx: $non2xx   socket errors: $sockerr"
