#!/usr/bin/env bash
# Load test of the score server on loopback, never part of CI: bench/score_server_load.sh [SECONDS]
# At 100,000 and then 1,000,000 players: 90 % start-up standings, 10 % game-over submissions,
# driven by wrk through the server, then the same mix's Redis work alone sent straight from C++
# (the bound the server is measured against), each with the same number of requests at a time:
# once from blocking threads, one request at a time each over connections of its own, as each of
# wrk's connections waits for its answer, and once multiplexed over one connection a node on one
# event loop, as the server sends them (the higher of the two is the bound). The two board sizes
# are kept in two Redis set-ups side by side, and each round runs the server and both bounds at
# 100,000 players and at 1,000,000, so that a round's ratios are measured under the same load of
# the machine; several rounds show how much that load moves them. First against one Redis,
# then against a Redis Cluster of three primaries with a replica each (two of them, then).
# Then, at the larger board against one Redis, the same HTTP load with and without 1,000 slow
# clients holding connections open, and the server's memory before, during and after them.
#
# Each takes cores of its own, so that no figure is another process's loss: the server one core
# (10), Redis the next two (11-12, all six nodes of the cluster on them too), and the load one more
# (13, wrk and the slow clients). The bounds' client runs on the server's and the load's cores,
# the two the HTTP client side had.
# ZELTO_BENCH_CONNECTIONS changes the number of connections (default 32) of every run,
# ZELTO_BENCH_THREADS the server's event loops (default 1), ZELTO_BENCH_ROUNDS the rounds
# (default 3), ZELTO_BENCH_PARTS which parts run (default "single cluster slow"),
# ZELTO_BENCH_{SERVER,REDIS,LOAD}_CORES the cores.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
connections=${ZELTO_BENCH_CONNECTIONS:-32}
threads=${ZELTO_BENCH_THREADS:-1}
rounds=${ZELTO_BENCH_ROUNDS:-3}
parts=${ZELTO_BENCH_PARTS:-single cluster slow}
submit_percent=10
slow_clients=1000
server_cores=${ZELTO_BENCH_SERVER_CORES:-10}
redis_cores=${ZELTO_BENCH_REDIS_CORES:-11,12}
load_cores=${ZELTO_BENCH_LOAD_CORES:-13}
bound_cores=$server_cores,$load_cores

# Its own folder: the game's build/ keeps its preset.
cmake -S server -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  > build-bench.configure.log
cmake --build build-bench -j 6 --target zelto-score-server zelto-score-bench > /dev/null

dir=$(mktemp -d /tmp/zelto-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# A thousand slow clients and the load's connections: more descriptors than the default 1,024.
ulimit -n "$(ulimit -Hn)"
secret=$(openssl rand -hex 32)
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

server_pid=
start_server() {
  rm -f "$dir/server.out"  # the last server's "listening" must not be read as this one's
  # Every request comes from 127.0.0.1, so the limits must be out of the way.
  ZELTO_SCORE_SECRETS=$secret taskset -c "$server_cores" build-bench/zelto-score-server --listen 127.0.0.1:0 \
    --redis "127.0.0.1:$1" --threads "$threads" --new-id-limit 1000000000000 --submit-limit 1000000000000 \
    ${2:+--request-timeout-ms "$2"} \
    > "$dir/server.out" 2> "$dir/server.err" &
  server_pid=$!
  pids+=($server_pid)
  until grep -q listening "$dir/server.out" 2>/dev/null; do sleep 0.05; done
  address=$(sed -n 's/^listening on //p' "$dir/server.out")
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; }
# wrk's figures: "REQUESTS_PER_S P99_MS".
http_load() {
  ZELTO_BENCH_IDS=$ids ZELTO_BENCH_SUBMIT_PERCENT=$submit_percent taskset -c "$load_cores" \
    wrk -t 4 -c "$connections" -d "$1" --latency -s bench/score_mix.lua "$address" > "$dir/wrk.txt"
  grep -q "Non-2xx" "$dir/wrk.txt" && { echo "the server refused requests:"; cat "$dir/wrk.txt"; exit 1; }
  awk '/^Requests\/sec:/ { rate = $2 }
       $1 == "99%" { p = $2; if (p ~ /us$/) p = p / 1000; else if (p ~ /ms$/) p = p + 0; else if (p ~ /s$/) p = p * 1000; p99 = p }
       END { printf "%.0f %.2f\n", rate, p99 }' "$dir/wrk.txt"
}
# zelto-score-bench's figures: "REQUESTS_PER_S P99_MS".
redis_alone() {
  taskset -c "$bound_cores" build-bench/zelto-score-bench "$1" "$2" "$ids" "$connections" "$seconds" \
    "$submit_percent" | awk '{ print $2, $6 }'
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$server_pid/status"; }

# A Redis on a free port, on the Redis cores; its port in $started.
start_redis() {
  local port
  port=$(free_port)
  mkdir -p "$dir/node$port"
  taskset -c "$redis_cores" redis-server --bind 127.0.0.1 --port "$port" --dir "$dir/node$port" --save "" \
    --appendonly no --logfile "$dir/node$port/log" &
  pids+=($!)
  until redis-cli -p "$port" ping > /dev/null 2>&1; do sleep 0.05; done
  started=$port
}
# Six nodes joined as three primaries with a replica each; the first node's port in $started.
start_cluster() {
  local ports=() port
  while [ ${#ports[@]} -lt 6 ]; do
    port=$(free_port)
    # A node also listens on its port + 10000.
    if [ "$port" -le 55535 ] && python3 -c "import socket; socket.socket().bind(('127.0.0.1',$port+10000))" 2>/dev/null; then
      mkdir -p "$dir/node$port"
      taskset -c "$redis_cores" redis-server --bind 127.0.0.1 --port "$port" --dir "$dir/node$port" --save "" \
        --appendonly no --cluster-enabled yes --cluster-config-file nodes.conf --repl-diskless-sync-delay 0 \
        --logfile "$dir/node$port/log" &
      pids+=($!)
      ports+=("$port")
    fi
  done
  for port in "${ports[@]}"; do until redis-cli -p "$port" ping > /dev/null 2>&1; do sleep 0.05; done; done
  redis-cli --cluster create $(printf '127.0.0.1:%s ' "${ports[@]}") --cluster-replicas 1 --cluster-yes > /dev/null
  until redis-cli -p "${ports[0]}" cluster info | grep -q cluster_state:ok; do sleep 0.1; done
  started=${ports[0]}
}

# measure LABEL PORT_100000 PORT_1000000: seeds each Redis set-up (any node of a cluster) with its
# players, then the rounds, each at both sizes.
measure() {
  local label=$1 round players
  local -A port=([100000]=$2 [1000000]=$3) p99
  echo "== $label"
  for players in 100000 1000000; do
    build-bench/zelto-score-bench seed "${port[$players]}" "$secret" "$players" "$dir/ids.$players"
  done
  for round in $(seq "$rounds"); do
    # Which size goes first alternates, so that a disturbance that comes back with the rounds'
    # rhythm does not always fall on the same one.
    for players in $( (( round % 2 )) && echo 100000 1000000 || echo 1000000 100000); do
      ids=$dir/ids.$players
      start_server "${port[$players]}"
      read -r rate p < <(http_load "${seconds}s")
      stop_server
      read -r brate bp < <(redis_alone bound "${port[$players]}")
      read -r mrate mp < <(redis_alone multiplexed "${port[$players]}")
      p99[$players]=$p
      awk -v n="$players" -v r="$round" -v s="$rate" -v sp="$p" -v b="$brate" -v bp="$bp" -v m="$mrate" -v mp="$mp" \
        'BEGIN { top = b > m ? b : m
                 printf "round %d, %7d players: server %6.0f req/s p99 %6.2f ms | Redis alone: threads %6.0f req/s p99 %5.2f ms, multiplexed %6.0f req/s p99 %5.2f ms | server/bound %.2f\n", r, n, s, sp, b, bp, m, mp, s / top }'
    done
    awk -v r="$round" -v a="${p99[100000]}" -v b="${p99[1000000]}" \
      'BEGIN { printf "round %d: server p99 at 1,000,000 players / at 100,000: %.2f\n", r, b / a }'
  done
}

if [[ " $parts " == *" single "* ]]; then
  start_redis; small=$started; start_redis
  measure "One Redis on cores $redis_cores, server on $server_cores" "$small" "$started"
fi
if [[ " $parts " == *" cluster "* ]]; then
  start_cluster; small=$started; start_cluster
  measure "Redis Cluster, three primaries with a replica each, on cores $redis_cores, server on $server_cores" \
    "$small" "$started"
fi

[[ " $parts " == *" slow "* ]] || exit 0
echo "== $slow_clients slow clients (one header line every 3 s), 1,000,000 players, one Redis"
start_redis
redis_port=$started
ids=$dir/ids.slow
build-bench/zelto-score-bench seed "$redis_port" "$secret" 1000000 "$ids"
# A request time-out past the run, so that the slow clients stay open throughout instead of all
# being closed, and reopened, together every ten seconds.
start_server "$redis_port" 60000
rss_before=$(rss_kb)
read -r plain_rate plain_p99 < <(http_load "${seconds}s")
rss_idle=$(rss_kb)
taskset -c "$load_cores" python3 bench/score_server_slow_clients.py "${address##*:}" "$slow_clients" 3 \
  $(( seconds + 6 )) > "$dir/slow.txt" &
slow_pid=$!
pids+=($slow_pid)
sleep 3
read -r slow_rate slow_p99 < <(http_load "${seconds}s")
rss_during=$(rss_kb)
wait "$slow_pid"
cat "$dir/slow.txt"
sleep 5  # the server hands freed connection buffers back on its next check, every 2 s
rss_after=$(rss_kb)
awk -v r="$plain_rate" -v p="$plain_p99" -v sr="$slow_rate" -v sp="$slow_p99" \
  'BEGIN { printf "without them %6.0f req/s p99 %5.2f ms | with them %6.0f req/s p99 %5.2f ms | p99 ratio %.2f\n", r, p, sr, sp, sp / p }'
echo "server memory (RSS): ${rss_before} kB at start, ${rss_idle} kB after the plain load, ${rss_during} kB with the slow clients, ${rss_after} kB after they closed"
