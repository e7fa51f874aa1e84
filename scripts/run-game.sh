#!/usr/bin/env bash
# Builds the engine and the sample game folder where they changed, then runs the game in a
# window. The first build shows its progress and how long it took; later ones are quiet
# unless they fail, when the build's output is shown.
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
# Copies the build's output into the log and shows its progress on one updating line.
show_progress() {
  local line shown=""
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]] && [ "${BASH_REMATCH[1]}" != "$shown" ]; then
      shown=${BASH_REMATCH[1]}
      printf '\rBuilding the engine: %3d%%' "$shown"
    fi
  done
}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF >"$log" 2>&1 || show_log_and_fail
fi
if [ -x "$build/src/orvane" ]; then
  cmake --build "$build" -j "$(nproc)" --target orvane >"$log" 2>&1 || show_log_and_fail
else
  # The first build takes minutes: show that it moves, and how long it took.
  echo "Building the engine for the first time; this takes a few minutes."
  started=$SECONDS
  : >"$log"
  if ! cmake --build "$build" -j "$(nproc)" --target orvane 2>&1 | show_progress; then
    echo
    show_log_and_fail
  fi
  took=$((SECONDS - started))
  printf '\rBuilt the engine in %d min %02d s.    \n' $((took / 60)) $((took % 60))
fi
python3 tools/build_sample_game.py --out "$build/game" --exe "$build/src/orvane"
exec "$build/game/Program/orvane"
