#!/usr/bin/env bash
# Builds the engine and the sample game folder where they changed, then runs the game in a
# window. The first build shows its progress and how long it took; later ones are quiet
# unless they fail, when the build's output is shown. While the game runs (or another run
# command builds it), a start says so and ends before it builds or writes anything.
set -euo pipefail
cd "$(dirname "$0")/.."

# The engine's one-game lock (src/platform/system/InstanceLock.cpp, the name in
# src/app/OrvaneApp.h): in the runtime folder, else in the temporary one with the user's id.
lock_name='{6F1C2E84-3B5A-4D97-A0E2-58C4B9D17F3A}'
if [[ ${XDG_RUNTIME_DIR:-} == /* ]]; then
  game_lock="${XDG_RUNTIME_DIR%/}/$lock_name.lock"
  run_lock="${XDG_RUNTIME_DIR%/}/$lock_name-run.lock"
else
  temporary=/tmp
  [[ ${TMPDIR:-} == /* ]] && temporary=${TMPDIR%/}
  game_lock="$temporary/$lock_name-$(id -u).lock"
  run_lock="$temporary/$lock_name-run-$(id -u).lock"
fi
already_running() {
  echo "The game is already running." >&2
  exit 2
}
# Ours for as long as this command and the game it becomes run: a second run command does
# not build beside it.
exec 9>>"$run_lock"
flock -n 9 || already_running
# A game started without this command.
if [ -e "$game_lock" ] && ! flock -n "$game_lock" true; then already_running; fi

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
# The sample game's folder is rebuilt by its tools only when they changed, and takes the
# engine's executable when that changed.
if [ -x "$build/src/orvane" ]; then
  cmake --build "$build" -j "$(nproc)" --target orvane_sample_game >"$log" 2>&1 || show_log_and_fail
else
  # The first build takes minutes: show that it moves, and how long it took.
  echo "Building the engine for the first time; this takes a few minutes."
  started=$SECONDS
  : >"$log"
  if ! cmake --build "$build" -j "$(nproc)" --target orvane_sample_game 2>&1 | show_progress; then
    echo
    show_log_and_fail
  fi
  took=$((SECONDS - started))
  printf '\rBuilt the engine in %d min %02d s.    \n' $((took / 60)) $((took % 60))
fi
exec "$build/game/Program/orvane"
