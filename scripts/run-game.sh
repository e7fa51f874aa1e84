#!/usr/bin/env bash
# Builds the engine and the sample game folder, then runs the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvane
python3 tools/build_sample_game.py --out "$build/game" --exe "$build/src/orvane"
exec "$build/game/Program/orvane"
