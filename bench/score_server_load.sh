#!/usr/bin/env bash
# Load test of the score server on loopback, never part of CI: bench/score_server_load.sh [SECONDS]
# 100,000 players; 90 % start-up standings, 10 % game-over submissions. The server and its Redis
# share cores 0 and 1; the load generators run on other cores. Then the same mix's Redis work
# alone, sent straight from C++, as the bound the server is measured against.
# ZELTO_BENCH_CONNECTIONS changes the number of connections (default 32) of both runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
players=100000
connections=${ZELTO_BENCH_CONNECTIONS:-32}
submit_percent=10
server_cores=0,1
load_cores=2-5

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 > build.configure.log
cmake --build build -j 6 --target zelto-score-server zelto-score-bench > /dev/null

dir=$(mktemp -d /tmp/zelto-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

redis_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
taskset -c "$server_cores" redis-server --bind 127.0.0.1 --port "$redis_port" --dir "$dir" --save "" \
  --appendonly no --logfile "$dir/redis.log" &
pids+=($!)
until redis-cli -p "$redis_port" ping > /dev/null 2>&1; do sleep 0.05; done

secret=$(openssl rand -hex 32)
build/zelto-score-bench seed "$redis_port" "$secret" "$players" "$dir/ids"

# Every request comes from 127.0.0.1, so the limits must be out of the way.
ZELTO_SCORE_SECRETS=$secret taskset -c "$server_cores" build/zelto-score-server --listen 127.0.0.1:0 \
  --redis "127.0.0.1:$redis_port" --threads "$connections" --new-id-limit 1000000000000 \
  --submit-limit 1000000000000 > "$dir/server.out" &
server_pid=$!
pids+=($server_pid)
until grep -q listening "$dir/server.out" 2>/dev/null; do sleep 0.05; done
address=$(sed -n 's/^listening on //p' "$dir/server.out")

echo "== HTTP server + Redis on cores $server_cores ($players players, $connections connections, ${seconds}s)"
ZELTO_BENCH_IDS=$dir/ids ZELTO_BENCH_SUBMIT_PERCENT=$submit_percent taskset -c "$load_cores" \
  wrk -t 4 -c "$connections" -d "${seconds}s" --latency -s bench/score_mix.lua "$address" | tee "$dir/wrk.txt"
kill "$server_pid"

echo "== Redis work alone, Redis on cores $server_cores"
taskset -c "$load_cores" build/zelto-score-bench bound "$redis_port" "$dir/ids" "$connections" "$seconds" \
  "$submit_percent" | tee "$dir/bound.txt"

server_rate=$(sed -n 's/^Requests\/sec: *//p' "$dir/wrk.txt")
bound_rate=$(awk '{print $2}' "$dir/bound.txt")
awk -v s="$server_rate" -v b="$bound_rate" \
  'BEGIN { printf "server %.0f req/s, Redis bound %.0f req/s: the bound is %.2f times the server\n", s, b, b / s }'
