#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, builds the benchmarks, and runs every fuzz target for a bounded time, all at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/check_format.sh
python3 scripts/check_layers.py

jobs=${CX_JOBS:-$(nproc)}
fuzz_seconds=${CX_FUZZ_SECONDS:-120}

# Line tables only (-g1): the sanitizers still name files and lines, and the build stays a few GB.
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCX_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build/ci -j "$jobs"
(cd build/ci && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 300)

# The battle runner built with clang as well: every golden replay must give the g++ build's
# hashes and results.
cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DCX_TESTS=OFF -DCX_BENCH=OFF
cmake --build build/clang -j "$jobs" --target battle_runner
bash scripts/compare_golden_replays.sh build/ci/tools/battle_runner/battle_runner \
  build/clang/tools/battle_runner/battle_runner

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCX_FUZZ=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++
cmake --build build/fuzz -j "$jobs" --target fuzzers
# Every target at once, each on its kept corpus (committed seeds plus this machine's working corpus).
bash tools/fuzz/run.sh --build build/fuzz --seconds "$fuzz_seconds" --jobs "$jobs"
echo "all tests passed"
