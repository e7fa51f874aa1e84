#!/usr/bin/env bash
# Builds the engine and the sample game folder where they changed, then runs the game in a
# window. Quiet when nothing changed; the build's output is shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build
log="$build/build.log"
mkdir -p "$build"
show_log_and_fail() {
  cat "$log" >&2
  exit 1
}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Building the engine; the first build takes a few minutes."
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF >"$log" 2>&1 || show_log_and_fail
fi
cmake --build "$build" -j "$(nproc)" --target orvane >"$log" 2>&1 || show_log_and_fail
python3 tools/build_sample_game.py --out "$build/game" --exe "$build/src/orvane"
exec "$build/game/Program/orvane"
