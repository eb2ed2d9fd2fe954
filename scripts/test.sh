#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh             optimised build with asserts (build/)
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   scripts/test.sh --release   fully optimised, as players get it (build-rel/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DFIZZ_BENCH=OFF)
elif [ "${1:-}" = "--release" ]; then
  dir=build-rel
  flags=(-DCMAKE_BUILD_TYPE=Release)
fi
if [ "${CI:-}" = "true" ]; then flags+=(-DFIZZ_WERROR=ON); fi

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir"
# Tests run side by side, one per processor; those that need the machine to themselves say so.
ctest --test-dir "$dir" --output-on-failure --timeout 300 --parallel "$(nproc)"
