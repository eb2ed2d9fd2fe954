#!/usr/bin/env bash
# Fuzzes every reader of outside input (tests/fuzz/): a clang build with libFuzzer, ASan and
# UBSan in build-fuzz/, every seed corpus replayed, then each harness fuzzed for SECONDS.
#   scripts/fuzz.sh [SECONDS]     (default 60)
# Fails on any crash, sanitizer report, leak, time-out or broken check. The input that did it
# is kept as build-fuzz/findings/<harness>/crash-... (or leak-, timeout-, oom-); replay it
# with build-fuzz/tests/fuzz/<harness>_fuzz FILE, fix the fault and add the file to
# tests/fuzz/corpus/<harness>/. What the fuzzing finds beyond the seeds stays in
# build-fuzz/fuzz-corpus/<harness>/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-60}
dir=build-fuzz

flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIZZ_FUZZ=ON -DFIZZ_TESTS=OFF -DFIZZ_BENCH=OFF -DFIZZ_ASSETGEN=OFF
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
# The game's warnings are held to GCC's in the other builds; clang's own extra ones are not
# this build's business (the harnesses themselves are built with -Werror).
if command -v ccache > /dev/null; then flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}"
start=$(date +%s)
cmake --build "$dir" --target fuzzers
echo "fuzz: harnesses built in $(( $(date +%s) - start )) s"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if command -v llvm-symbolizer-14 > /dev/null; then export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14); fi

harnesses=()
for seeds in tests/fuzz/corpus/*/; do harnesses+=("$(basename "$seeds")"); done

# Every seed, once: the readers' known inputs, and every crash fixed so far.
for h in "${harnesses[@]}"; do
  mkdir -p "$dir/findings/$h"
  echo "fuzz: replaying tests/fuzz/corpus/$h"
  "$dir/tests/fuzz/${h}_fuzz" -runs=0 -artifact_prefix="$dir/findings/$h/" "tests/fuzz/corpus/$h" \
    > "$dir/findings/$h/replay.log" 2>&1 || { cat "$dir/findings/$h/replay.log"; echo "fuzz: $h failed on its corpus"; exit 1; }
done

# Then new inputs, one harness per processor at a time. The readers' own messages are shut
# out (-close_fd_mask); libFuzzer's and the sanitizers' reports still come through.
fuzzOne() {
  local h=$1 log="$dir/findings/$1/fuzz.log" rc=0
  mkdir -p "$dir/fuzz-corpus/$h"
  "$dir/tests/fuzz/${h}_fuzz" -max_total_time="$seconds" -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$h/" "$dir/fuzz-corpus/$h" "tests/fuzz/corpus/$h" > "$log" 2>&1 || rc=$?
  echo "$rc" > "$dir/findings/$h/status"
}
jobs=${FIZZ_FUZZ_JOBS:-$(nproc)}
for h in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  rm -f "$dir/findings/$h/status"
  echo "fuzz: $h for $seconds s"
  fuzzOne "$h" &
done
wait

summary=()
failed=0
for h in "${harnesses[@]}"; do
  log="$dir/findings/$h/fuzz.log"
  if [ "$(cat "$dir/findings/$h/status" 2>/dev/null)" != 0 ]; then
    tail -n 60 "$log"
    echo "fuzz: $h failed; the input is in $dir/findings/$h/"
    failed=1
    continue
  fi
  # libFuzzer's last status line ("#RUNS ... cov: C ft: F ...") and its run count.
  status=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  runs=$(grep -E '^stat::number_of_executed_units:' "$log" | awk '{print $2}' || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<< "$status")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<< "$status")
  summary+=("$(printf '%-16s %12s runs  cov %6s  ft %6s' "$h" "${runs:-?}" "${cov:-?}" "${ft:-?}")")
done
[ "$failed" -eq 0 ] || exit 1

echo "fuzz: every harness ran clean for $seconds s"
printf '  %s\n' "${summary[@]}"
