#!/usr/bin/env bash
# Figures of the leaderboard server on this machine, all from loopback and in one run, for the
# boards on one Redis and spread over $SHARDS Redis servers (100,000 players a board):
#  1. wrk with 256 connections, 90% reads / 10% submissions: requests a second and latency
#     percentiles, with fsync on every write and once a second;
#  2. raw Redis doing the same commands (redis-benchmark, 256 connections over all the Redis
#     servers at once), each command alone and board reads with writes at once (with their
#     p99 latency), and our throughput as a ratio of each;
#  3. throughput with 1, 2 and 4 server processes sharing one port, against one Redis and
#     against the spread boards;
#  4. the same load on the SQLite store.
# It also prints the machine's load average, since other work on it moves every figure.
# Usage: server/bench/run.sh [build folder, default build/release] [seconds a load, default 8]
# (SHARDS=N Redis servers for the spread layout, default 4; THREADS=N event loops a server, default 4)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
seconds="${2:-8}"
shards="${SHARDS:-4}"
threads="${THREADS:-4}"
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
load() { cut -d' ' -f1-3 /proc/loadavg; }

# Starts N servers on one port, which it leaves in $port; their ids go to $servers.
servers=()
start_servers() {
  local store="$1" count="$2"
  port="$(free_port)"
  servers=()
  for _ in $(seq 1 "$count"); do
    "$server" --port "$port" --store "$store" --threads "$threads" --reuse-port \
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

# CPU time the running servers have used, in clock ticks.
server_ticks() {
  local total=0
  for pid in "${servers[@]}"; do total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat"))); done
  echo "$total"
}

# Runs the mixed load; prints "requests/s p50 p99 non-2xx socket-errors cpu" (latencies in ms,
# cpu: the servers' CPU time a request in microseconds, which other work on the machine moves
# less than the rates).
# Each run starts with 3 s of the same load, unmeasured, so that the servers' connection pools
# and login caches are filled as in servers that have been running a while.
mixed_load() {
  local before after
  TOKENS="$2" wrk -t8 -c256 -d3s -s server/bench/mixed.lua "http://127.0.0.1:$1" > /dev/null
  before="$(server_ticks)"
  TOKENS="$2" wrk -t8 -c256 -d"${seconds}s" --latency -s server/bench/mixed.lua "http://127.0.0.1:$1" > "$work/wrk.txt"
  after="$(server_ticks)"
  python3 - "$work/wrk.txt" "$((after - before))" "$(getconf CLK_TCK)" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
ticks, per_second = int(sys.argv[2]), int(sys.argv[3])
def ms(label):
    m = re.search(r"^\s+%s\s+([\d.]+)(us|ms|s)\s*$" % label, text, re.M)
    value, unit = float(m.group(1)), m.group(2)
    return value / 1000 if unit == "us" else value * 1000 if unit == "s" else value
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
errors = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
socket_errors = re.search(r"Socket errors: (.*)", text)
requests = int(re.search(r"(\d+) requests in", text).group(1))
print(f"{rps:.0f} {ms('50%'):.2f} {ms('99%'):.2f} {errors.group(1) if errors else 0} "
      f"{'none' if not socket_errors else socket_errors.group(1).replace(' ', '')} "
      f"{ticks * 1e6 / per_second / max(requests, 1):.0f}")
PY
}

# Starts COUNT Redis servers, append-only; their ports go to the array named by $2.
start_redis() {
  local count="$1"
  local -n ports="$2"
  ports=()
  for i in $(seq 1 "$count"); do
    local p
    p="$(free_port)"
    mkdir -p "$work/redis-$count-$i"
    redis-server --port "$p" --bind 127.0.0.1 --dir "$work/redis-$count-$i" --save '' \
      --appendonly yes --appendfsync always --logfile "$work/redis-$count-$i/redis.log" &
    pids+=($!)
    ports+=("$p")
  done
  for p in "${ports[@]}"; do wait_port "$p"; done
}
# Rewrites each Redis's log as it stands after the seeding, and waits for it: Redis rewrites a
# log once it has doubled, and the seeding's would otherwise be rewritten during whichever
# load first grows it past the threshold.
compact_logs() {
  for p in "$@"; do redis-cli -p "$p" BGREWRITEAOF >/dev/null; done
  for p in "$@"; do
    while redis-cli -p "$p" INFO persistence | grep -qE '^aof_rewrite_(in_progress|scheduled):1'; do sleep 0.2; done
  done
}
set_fsync() { for p in "$@"; do redis-cli -p "$p" CONFIG SET appendfsync "$policy" >/dev/null; done; }

# raw Redis on the layout whose ports are given: every Redis benchmarked at once, 256
# connections shared among them, each on its own board and logins; prints the summed rates of
# each command alone, then of board reads and writes at once (nine in ten connections reading),
# where reads wait for the log syncs of the writes beside them as ours do.
raw_redis() {
  local count=$# clients=$((256 / $#)) script="$raw_script" i=0 per_connection=$((seconds * 200))
  local -a pidlist=()
  for p in "$@"; do
    # A login kept on this Redis, and the board this Redis holds (the variants go in turn).
    local tok board
    tok="$(redis-cli -p "$p" --scan --pattern 'tok:*' | head -1 || true)"
    board=$((8 + i % 4))
    local keys=(3 "{lb:$board}:z" "{lb:$board}:m" "{lb:$board}:seq")
    local id
    id="$(redis-cli -p "$p" HRANDFIELD "{lb:$board}:m")"
    (
      bench() { redis-benchmark -p "$p" -c "$clients" --threads 2 -n 100000 -r 100000 -q "$@" | grep -o '[0-9.]* requests per second' | cut -d' ' -f1; }
      # Runs the same number of commands on each of N connections (so that readers and writers
      # run side by side for about as long) and prints the rate and the p99 latency in ms.
      bench_each() {
        local n="$1"
        shift
        redis-benchmark -p "$p" -c "$n" --threads 2 -n $((n * per_connection)) -r 100000 "$@" 2>/dev/null |
          tr '\r' '\n' | awk '/throughput summary/ {rate = $3} /latency summary/ {getline; getline; p99 = $5} END {print rate, p99}'
      }
      local readers=$((clients * 9 / 10))
      bench_each "$readers" EVALSHA "$script" "${keys[@]}" "$id" Sample '' 10 2 > "$work/mixed-read-$i.txt" &
      bench_each $((clients - readers)) EVALSHA "$script" "${keys[@]}" "p__rand_int__" Sample __rand_int__ 10 2 > "$work/mixed-write-$i.txt"
      wait
      echo "$(bench HMGET "$tok" id name) $(bench EVALSHA "$script" "${keys[@]}" "$id" Sample '' 10 2) $(bench EVALSHA "$script" "${keys[@]}" "p__rand_int__" Sample __rand_int__ 10 2) $(cat "$work/mixed-read-$i.txt") $(cat "$work/mixed-write-$i.txt")"
    ) > "$work/raw-$i.txt" &
    pidlist+=($!)
    i=$((i + 1))
  done
  for pid in "${pidlist[@]}"; do wait "$pid"; done
  cat "$work"/raw-*.txt | awk '{a += $1; r += $2; w += $3; mr += $4; mw += $6; if ($5 > pr) pr = $5; if ($7 > pw) pw = $7}
    END {print a, r, w, mr, mw, pr, pw}'
  rm -f "$work"/raw-*.txt "$work"/mixed-*.txt
}

# The store option for the Redis servers whose ports array is named.
store_of() {
  local -n of_ports="$1"
  echo "redis://$(printf '127.0.0.1:%s,' "${of_ports[@]}" | sed 's/,$//')"
}

# The loads and raw Redis on the layout whose ports array is named.
run_layout() {
  local name="$1" store
  local -n layout_ports="$2"
  store="$(store_of "$2")"
  echo "== $name: $store =="
  echo "seeding $players players on each of the boards 8 to 11..."
  "$seed" "$store" "$players" "$work/tokens-$2.txt" > "$work/seed-$2.txt"
  compact_logs "${layout_ports[@]}"
  read -r _ raw_script < <(grep '^standing-script' "$work/seed-$2.txt")
  for policy in always everysec; do
    set_fsync "${layout_ports[@]}"
    start_servers "$store" 1
    read -r ours p50 p99 non2xx sockerr cpu < <(mixed_load "$port" "$work/tokens-$2.txt")
    stop_servers
    echo "1 server, appendfsync $policy: $ours requests/s   p50: ${p50} ms   p99: ${p99} ms   non-2xx: $non2xx   socket errors: $sockerr   server CPU: ${cpu} us a request   (load $(load))"
    [ "$policy" = always ] && durable="$ours"
  done
  policy=always
  set_fsync "${layout_ports[@]}"
  read -r auth read_rate write_rate mixed_read mixed_write read_p99 write_p99 < <(raw_redis "${layout_ports[@]}")
  python3 - "$auth" "$read_rate" "$write_rate" "$durable" "$mixed_read" "$mixed_write" "$read_p99" "$write_p99" <<'PY'
import sys
auth, read, write, ours, mixed_read, mixed_write, read_p99, write_p99 = map(float, sys.argv[1:])
# Raw Redis runs one board script a request (90% read, 10% write), where the server sends a
# board's queued standings in one; a submission also looks up its login (a read knows it from
# before). Each Redis runs its commands one at a time, so their times add up.
raw = 1 / (0.1 / auth + 0.9 / read + 0.1 / write)
print(f"raw Redis (appendfsync always, all at once): HMGET login {auth:.0f}/s   board script read {read:.0f}/s   write {write:.0f}/s")
print(f"raw Redis for the same mix: {raw:.0f} requests/s   ours (fsync always) / raw: {ours / raw:.2f}")
mixed = mixed_read + mixed_write
print(f"raw Redis, board reads and writes at once: {mixed:.0f} requests/s ({mixed_write / max(mixed, 1) * 100:.0f}% writes)"
      f"   p99: reads {read_p99:.2f} ms, writes {write_p99:.2f} ms   ours (fsync always) / it: {ours / max(mixed, 1):.2f}")
PY
  echo
}

echo "machine: $(nproc) cores, load $(load)"
start_redis 1 single
run_layout "boards on one Redis" single
start_redis "$shards" spread
run_layout "boards over $shards Redis servers" spread

# 1, 2 and 4 server processes on one port against the layout whose ports array is named.
processes_on() {
  local name="$1" store
  store="$(store_of "$2")"
  echo "== server processes sharing one port, $name (appendfsync always) =="
  for count in 1 2 4; do
    start_servers "$store" "$count"
    read -r rps p50 p99 non2xx _ cpu < <(mixed_load "$port" "$work/tokens-$2.txt")
    echo "processes $count: $rps requests/s   p99: ${p99} ms   non-2xx: $non2xx   server CPU: ${cpu} us a request   (load $(load))"
    stop_servers
  done
  echo
}
processes_on "boards on one Redis" single
processes_on "boards over $shards Redis servers" spread
echo "== SQLite store (WAL, synchronous=FULL), 1 server, same load =="
"$seed" "sqlite:$work/boards.db" "$players" "$work/sqlite-tokens.txt" > /dev/null
start_servers "sqlite:$work/boards.db" 1
read -r rps p50 p99 non2xx sockerr cpu < <(mixed_load "$port" "$work/sqlite-tokens.txt")
stop_servers
echo "requests/s: $rps   p50: ${p50} ms   p99: ${p99} ms   non-2xx: $non2xx   socket errors: $sockerr   server CPU: ${cpu} us a request   (load $(load))"
