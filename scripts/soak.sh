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
export FIZZMARSH_USER_DIR="$work/user" XDG_CONFIG_HOME="$work/config"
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

failed=0
start=$SECONDS
for level in "${levels[@]}"; do
  rel=${level#"$root/assets/levels/"}
  args=("$level" --mode game --frames "$frames" --input "$work/none.txt" --seed 1)
  solution="$root/tests/campaign/solutions/$rel"
  [ -f "$solution" ] && args+=(--solution "$solution")
  t0=$SECONDS
  set +e
  "$fizzsim" "${args[@]}" >"$work/out.json" 2>"$work/err.txt"
  rc=$?
  set -e
  summary=$(tail -n 1 "$work/out.json")
  if [ "$rc" -ne 0 ] || grep -Eq 'Sanitizer|runtime error' "$work/err.txt"; then
    echo "FAIL $rel (exit $rc)"
    head -n 40 "$work/err.txt"
    failed=$((failed + 1))
  else
    echo "ok   $rel $((SECONDS - t0))s $summary"
  fi
done
echo "soak: ${#levels[@]} levels x $frames frames in $((SECONDS - start))s, $failed failed"
[ "$failed" -eq 0 ]
