#!/usr/bin/env bash
# The screen tour: builds the client and the loopback server (build/play, no sanitizers, as
# scripts/play.sh does; or the build folder given, already configured), then opens every screen
# headless as a player past the tutorial with a full collection and checks each one. The PNGs, each
# with its UI tree (NAME.txt), go to <build folder>/tour/.
# usage: scripts/tour.sh [--journey] [BUILD_DIR]   (--journey: the player's journey instead)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CX_JOBS:-$(nproc)}
run=tests/tour/ScreenTour.sh out=tour
if [[ ${1:-} == --journey ]]; then run=tests/journey/Journey.sh out=journey; shift; fi
build=${1:-build/play}
if [[ ! -f $build/CMakeCache.txt ]]; then
    bash scripts/setup.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCX_BENCH=OFF -DCX_TESTS=OFF
fi
cmake --build "$build" -j "$jobs" --target corsalis corsalis_server
bash "$run" "$build/server/corsalis_server" "$build/client/main/corsalis" assets "$build/$out"
