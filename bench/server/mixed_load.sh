#!/usr/bin/env bash
# fizzserver under a mixed load with its memory watched: fills a storage with 10 000 levels
# (as load.sh does), starts the server on a free loopback port and runs wrk with
# bench/server/mixed.lua for SECONDS (catalogue 20 %, downloads 50 %, votes 20 %, paged list
# 5 %, uploads 5 % of which one in five is refused on purpose). Only 127.0.0.1 is targeted.
#   bench/server/mixed_load.sh [--postgres] [BUILD_DIR] [SECONDS]     (build, 60)
# FIZZ_LOAD_ENGINE=postgresql does what --postgres does: a throwaway cluster from
# tests/server/pg_cluster.sh.
#
# Every second the server's VmRSS and VmHWM go into a CSV (kept as $FIZZ_LOAD_CSV when that
# is set). Exits 1 when an answer other than the ones asked for comes back (see mixed.lua),
# on a socket error, when the server logged a failure, or when the resident memory grew
# more than the bound below between the end of the warm-up and the end of the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
engine=${FIZZ_LOAD_ENGINE:-sqlite}
if [ "${1:-}" = "--postgres" ]; then engine=postgresql; shift; fi
build=${1:-$root/build}
seconds=${2:-60}
levels=${FIZZ_LOAD_LEVELS:-10000}
threads=${FIZZ_LOAD_THREADS:-8}
# RSS at this second is the start; the growth is measured from twice this to the end.
warmup=5
# What may grow while the run stores new levels, in KiB: a fixed part for the database's
# page cache (SQLite's default 2 000 KiB; libpq's buffers) and the allocator's arenas
# settling, and a part per stored upload: the listings that hold it (its summary, its
# catalogue line and its places in the paged orders: some 300 bytes, in the listings being
# served and the one being built) and its catalogue line in each answer in flight (50 bytes
# on each of 32 connections): under 3 KiB.
fixed_kib=${FIZZ_LOAD_FIXED_KIB:-8192}
per_upload_kib=3

case "$engine" in sqlite | postgresql) ;; *) echo "mixed_load.sh: unknown engine $engine" >&2; exit 2 ;; esac
[ "$seconds" -ge $((4 * warmup)) ] || { echo "mixed_load.sh: run at least $((4 * warmup)) seconds" >&2; exit 2; }
command -v wrk >/dev/null || { echo "mixed_load.sh: wrk is not installed" >&2; exit 1; }
cmake --build "$build" --target fizzserver fizzserver_fill >/dev/null

work=$(mktemp -d /tmp/fizzmixed.XXXXXX)
chmod 755 "$work"  # the cluster's owner (postgres, when run as root) must reach its folder
server_pid=""
sampler_pid=""
cleanup() {
  if [ -n "$sampler_pid" ]; then kill "$sampler_pid" 2>/dev/null || true; fi
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  bash "$root/tests/server/pg_cluster.sh" stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$engine" = postgresql ]; then
  url=$(bash "$root/tests/server/pg_cluster.sh" start "$work/pg" | tail -1)
  storage=(--database "$url")
else
  storage=(--data "$work/sqlite")
fi

t0=$(date +%s%N)
"$build/server/fizzserver_fill" "${storage[@]}" "$levels"
echo "# $engine: $levels levels stored in $(( ($(date +%s%N) - t0) / 1000000 )) ms"

# The request lines go; anything else the server says (a failure it caught) is kept.
"$build/server/fizzserver" --port 0 --threads "$threads" "${storage[@]}" >"$work/out.txt" \
  2> >(grep -Ev '^[0-9T:Z-]+ [^ ]+ [A-Z]+ .* [0-9]{3} [0-9]+$' >"$work/server_err.txt") &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/out.txt" 2>/dev/null && break; sleep 0.1; done
base=$(sed -n 's/^fizzserver listening on //p' "$work/out.txt")
[ -n "$base" ] || { echo "mixed_load.sh: fizzserver did not start" >&2; exit 1; }
case "$base" in http://127.0.0.1:*) ;; *) echo "mixed_load.sh: not a loopback address: $base" >&2; exit 1 ;; esac

# One row a second: seconds since the load began, VmRSS and VmHWM in KiB.
csv=$work/rss.csv
echo "second,rss_kib,hwm_kib" >"$csv"
(
  start=$(date +%s%N)
  while :; do
    line=$(awk '/^VmRSS:/ {r = $2} /^VmHWM:/ {h = $2} END {print r "," h}' "/proc/$server_pid/status" 2>/dev/null) || break
    echo "$(( ($(date +%s%N) - start) / 1000000000 )),$line" >>"$csv"
    sleep 1
  done
) &
sampler_pid=$!

wrk -t2 -c32 -d"${seconds}s" -s "$root/bench/server/mixed.lua" "$base" -- "$levels" | tee "$work/wrk.txt"
sleep 1  # the last sample
kill "$sampler_pid" 2>/dev/null || true
wait "$sampler_pid" 2>/dev/null || true
sampler_pid=""

stored=$(curl -s "${base}fizzup/index.php" | grep -c '<br>' || true)
echo "# catalogue after the run: $stored levels ($((stored - levels)) uploaded)"
kill -TERM "$server_pid"
wait "$server_pid" || { echo "mixed_load.sh: fizzserver did not stop cleanly" >&2; exit 1; }
server_pid=""
[ -z "${FIZZ_LOAD_CSV:-}" ] || cp "$csv" "$FIZZ_LOAD_CSV"

failed=0
grep -q '^mixed: ok$' "$work/wrk.txt" || failed=1
sleep 0.2  # the log filter's last line
if [ -s "$work/server_err.txt" ]; then
  echo "mixed_load.sh: the server reported:" >&2
  head -5 "$work/server_err.txt" >&2
  failed=1
fi

# Start (after the warm-up), end and peak, and the growth from twice the warm-up to the end:
# the slope of a least-squares line through those samples, times their span, is what is
# held to the bound. A single sample is noisy: each catalogue answer in flight is a copy of
# half a megabyte, and 32 connections may hold one each.
awk -F, -v warm="$warmup" -v uploads="$((stored - levels))" -v fixed="$fixed_kib" -v per="$per_upload_kib" '
  NR == 1 { next }
  { t = $1; rss = $2; hwm = $3 }
  t <= warm { start = rss }
  t <= 2 * warm { from = rss; fromT = t }
  t >= 2 * warm { n++; sx += t; sy += rss; sxx += t * t; sxy += t * rss; if (n == 1) firstT = t }
  END {
    slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0
    fitted = slope * (t - firstT)
    bound = fixed + per * (uploads > 0 ? uploads : 0)
    printf "RSS start (%d s) %d KiB, end %d KiB, peak (VmHWM) %d KiB\n", warm, start, rss, hwm
    printf "growth from %d s to the end (%d s): %+d KiB between the samples; slope %+.1f KiB/s, %+d KiB fitted; bound %d KiB\n",
           fromT, t, rss - from, slope, fitted, bound
    if (fitted > bound) { print "mixed_load.sh: the memory grew beyond its bound" > "/dev/stderr"; exit 1 }
  }' "$csv" || failed=1

if [ "$failed" -ne 0 ]; then echo "# $engine: FAILED"; exit 1; fi
echo "# $engine: passed"
