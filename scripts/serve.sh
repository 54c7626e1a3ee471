#!/usr/bin/env bash
# Starts a local score server to play against: a Redis and zelto-score-server, both on loopback.
#   scripts/serve.sh [DIR]
# DIR keeps Redis's data and the id-signing secret between runs; without it a temporary folder is
# used and removed at the end. Ports: ZELTO_SERVE_PORT (default 8080), ZELTO_REDIS_PORT (6390).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh game

port=${ZELTO_SERVE_PORT:-8080}
redis_port=${ZELTO_REDIS_PORT:-6390}
if [ $# -ge 1 ]; then
  dir=$1
  mkdir -p "$dir"
  remove_dir=false
else
  dir=$(mktemp -d /tmp/zelto-serve-XXXXXX)
  remove_dir=true
fi
dir=$(cd "$dir" && pwd)

# The secret never appears on a command line or in a log: it stays in a file only we can read.
if [ ! -s "$dir/secret" ]; then
  (umask 077 && openssl rand -hex 32 > "$dir/secret")
fi

pids=()
stop() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  if $remove_dir; then rm -rf "$dir"; fi
}
trap stop EXIT
trap 'exit 130' INT TERM

redis-server --bind 127.0.0.1 --port "$redis_port" --dir "$dir" --save 60 1 --appendonly no \
  --logfile "$dir/redis.log" &
pids+=($!)
for _ in $(seq 100); do
  redis-cli -h 127.0.0.1 -p "$redis_port" ping > /dev/null 2>&1 && break
  sleep 0.05
done

echo "Play against it: build/zelto --score-server http://127.0.0.1:$port"
build/zelto-score-server --listen "127.0.0.1:$port" --redis "127.0.0.1:$redis_port" --secret-file "$dir/secret" &
pids+=($!)
wait "${pids[1]}"
