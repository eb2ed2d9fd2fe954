#!/usr/bin/env bash
# Load figures for fizzserver on both storage engines: fills a storage with 10 000 levels
# (a third of them voted on), starts the server on a free loopback port and runs wrk
# against the catalogue and against one level download. Only 127.0.0.1 is ever targeted;
# every run is bounded by wrk's duration.
#   bench/server/load.sh [BUILD_DIR]      (default: build)
# Prints one table row per engine and target: requests per second and p99 latency.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
levels=${FIZZ_LOAD_LEVELS:-10000}
duration=${FIZZ_LOAD_SECONDS:-15}

command -v wrk >/dev/null || { echo "load.sh: wrk is not installed" >&2; exit 1; }
cmake --build "$build" --target fizzserver fizzserver_fill >/dev/null

work=$(mktemp -d /tmp/fizzload.XXXXXX)
chmod 755 "$work"  # the cluster's owner (postgres, when run as root) must reach its folder
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  bash "$root/tests/server/pg_cluster.sh" stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Runs wrk on a URL (more wrk options after it) and prints "requests/s | p99".
measure() {
  local out
  out=$(wrk -t2 -c32 -d"${duration}s" --latency "$@")
  local rps p99
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  echo "$rps | $p99"
}

run_engine() {
  local engine=$1; shift
  local t0 t1
  t0=$(date +%s%N)
  "$build/server/fizzserver_fill" "$@" "$levels"
  t1=$(date +%s%N)
  echo "# $engine: $levels levels stored in $(( (t1 - t0) / 1000000 )) ms" >&2
  "$build/server/fizzserver" --port 0 --threads 8 "$@" >"$work/out.txt" 2>/dev/null &
  server_pid=$!
  for _ in $(seq 100); do grep -q listening "$work/out.txt" 2>/dev/null && break; sleep 0.1; done
  local base
  base=$(sed -n 's/^fizzserver listening on //p' "$work/out.txt")
  [ -n "$base" ] || { echo "load.sh: fizzserver did not start" >&2; exit 1; }
  local size
  size=$(curl -s "${base}fizzup/index.php" | wc -c)
  echo "# $engine: catalogue is $size bytes" >&2
  echo "| $engine | fizzup/index.php | $(measure "${base}fizzup/index.php") |"
  local level="${base}fizzup/upload/Bench%20Level%205000.physm"
  echo "| $engine | fizzup/upload/Bench%20Level%205000.physm | $(measure "$level") |"
  # As the game asks: a new connection for every request.
  echo "| $engine | the same, Connection: close | $(measure "$level" -H "Connection: close") |"
  kill -TERM "$server_pid"
  wait "$server_pid"
  server_pid=""
}

echo "| engine | path | requests/s | p99 latency |"
echo "| --- | --- | --- | --- |"
run_engine sqlite --data "$work/sqlite"
url=$(bash "$root/tests/server/pg_cluster.sh" start "$work/pg" | tail -1)
run_engine postgresql --database "$url"
