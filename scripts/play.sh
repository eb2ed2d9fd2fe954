#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFIZZ_TESTS=OFF -DFIZZ_BENCH=OFF
cmake --build build-release
exec ./build-release/fizzmarsh
