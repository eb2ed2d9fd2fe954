#!/usr/bin/env bash
# Soak: every shipped level (assets/levels/**.physm) runs FRAMES frames in fizzsim, in
# "game" mode with its reference solution from tests/campaign/solutions/ when there is one,
# through the window's own loop turn (every frame drawn, the tally played on past the goal).
# Meant for a sanitizer build: any AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer
# report, or any failed run, fails the soak.
#   scripts/soak.sh FRAMES [FIZZSIM]     (FIZZSIM defaults to build-asan/fizzsim)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:?usage: scripts/soak.sh FRAMES [FIZZSIM]}
fizzsim=${2:-$root/build-asan/fizzsim}
if ! [[ "$frames" =~ ^[0-9]+$ ]] || [ "$frames" -lt 1 ]; then
  echo "soak: FRAMES must be a whole number above 0" >&2
  exit 2
fi
if [ ! -x "$fizzsim" ]; then
  echo "soak: no fizzsim at $fizzsim (bash scripts/test.sh --sanitize builds build-asan/)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FIZZMARSH_SERVER=${FIZZMARSH_SERVER:-http://127.0.0.1:9/}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Every report ends the run with an error status and a line that names the sanitizer.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:exitcode=99}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# An empty script: frames run through the window's loop turn and play on past the goal.
echo "# the soak delivers no events" >"$work/none.txt"

levels=()
while IFS= read -r level; do levels+=("$level"); done < <(find "$root/assets/levels" -name '*.physm' | sort)
if [ ${#levels[@]} -eq 0 ]; then
  echo "soak: no levels under assets/levels" >&2
  exit 2
fi

# Runs one level; its verdict goes to $work/result/N, the first lines of its errors with it.
soakLevel() {
  local n=$1 level=$2
  local rel=${level#"$root/assets/levels/"}
  local args=("$level" --mode game --frames "$frames" --input "$work/none.txt" --seed 1)
  local solution="$root/tests/campaign/solutions/$rel"
  [ -f "$solution" ] && args+=(--solution "$solution")
  local t0=$SECONDS rc=0
  "$fizzsim" "${args[@]}" >"$work/out-$n.json" 2>"$work/err-$n.txt" || rc=$?
  if [ "$rc" -ne 0 ] || grep -Eq 'Sanitizer|runtime error' "$work/err-$n.txt"; then
    { echo "FAIL $rel (exit $rc)"; head -n 40 "$work/err-$n.txt"; } >"$work/result/$n"
  else
    echo "ok   $rel $((SECONDS - t0))s $(tail -n 1 "$work/out-$n.json")" >"$work/result/$n"
  fi
}

# The levels run side by side, one per processor (FIZZ_SOAK_JOBS to choose), each on its own
# user folder so that records and settings never cross.
jobs=${FIZZ_SOAK_JOBS:-$(nproc)}
mkdir -p "$work/result"
start=$SECONDS
for n in "${!levels[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  FIZZMARSH_USER_DIR="$work/user-$n" XDG_CONFIG_HOME="$work/config-$n" soakLevel "$n" "${levels[$n]}" &
done
wait

failed=0
for n in "${!levels[@]}"; do
  cat "$work/result/$n"
  if ! grep -q '^ok ' "$work/result/$n"; then failed=$((failed + 1)); fi
done
echo "soak: ${#levels[@]} levels x $frames frames in $((SECONDS - start))s with $jobs at a time, $failed failed"
[ "$failed" -eq 0 ]
