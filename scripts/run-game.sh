#!/usr/bin/env bash
# Builds the engine and the sample game folder where they changed, then runs the game in a
# window. The first build shows its progress and how long it took; later ones are quiet
# unless they fail, when the build's output is shown. While the game runs (or another run
# command builds it), a start says so and ends before it builds or writes anything.
set -euo pipefail
# As the game does, outputs it was started without are opened onto /dev/null (a file it opens
# would take their number), and a line no reader takes (a pipe whose reader has gone) is lost
# and ends nothing. SIGPIPE stays ignored in what it starts: the installer writes into the same
# outputs, and the game ignores it itself.
[ -e /proc/self/fd/0 ] || exec </dev/null
[ -e /proc/self/fd/1 ] || exec >/dev/null
[ -e /proc/self/fd/2 ] || exec 2>/dev/null
trap '' PIPE
echo() { builtin echo "$@" 2>/dev/null || :; }
printf() { builtin printf "$@" 2>/dev/null || :; }
cd "$(dirname "$0")/.."

# The engine's one-game locks (src/platform/system/InstanceLock.cpp, the name in
# src/app/OrvaneApp.h): the session's, in the runtime folder or, where that cannot hold it, in
# the temporary one with the user's id, and the saves', in the user's data folder.
lock_name='{6F1C2E84-3B5A-4D97-A0E2-58C4B9D17F3A}'
temporary=/tmp
[[ ${TMPDIR:-} == /* ]] && temporary=${TMPDIR%/}
# The data folder is the game's (src/platform/system/Folders.cpp): XDG_DATA_HOME or below HOME
# where they are absolute, else below the user's home in the passwd file, which may have none
# for the user (as in a container).
if [[ ${XDG_DATA_HOME:-} == /* ]]; then
  data=${XDG_DATA_HOME%/}
else
  home=${HOME:-}
  [[ $home == /* ]] || home=$(getent passwd "$(id -u)" | cut -d: -f6) || home=
  data=${home%/}/.local/share
fi
game_locks=() run_locks=()
if [[ ${XDG_RUNTIME_DIR:-} == /* ]]; then
  game_locks+=("${XDG_RUNTIME_DIR%/}/$lock_name.lock")
  run_locks+=("${XDG_RUNTIME_DIR%/}/$lock_name-run.lock")
fi
game_locks+=("$temporary/$lock_name-$(id -u).lock" "$data/$lock_name.lock")
run_locks+=("$temporary/$lock_name-run-$(id -u).lock")
already_running() {
  echo "The game is already running." >&2
  exit 2
}
# Whether what lies at a lock path is a lock of this user's games, as the game counts them: never
# a link; this user's, or its folder owner's (the player's data folder when root runs the game on
# the player's saves), or anything in a folder only its owner may write. In a folder other users
# may write (the temporary one), another user may make one first.
ours() {
  [ ! -L "$1" ] && [ -e "$1" ] || return 1
  local folder=${1%/*}/
  [ -O "$1" ] || [ "$(stat -c %u -- "$1")" = "$(stat -c %u -- "$folder")" ] ||
    (((8#$(stat -c %a -- "$folder") & 8#022) == 0))
}
# Whether the kernel's list of locks names a file's inode: by its number alone, as the device it
# names may differ from the one stat gives (a btrfs subvolume, an overlay).
listed() {
  local inode
  inode=$(stat -c %i -- "$1") && grep -q ":$inode " /proc/locks 2>/dev/null
}
# Whether a game (or a run command) holds a lock file; one this user cannot open (root's, made
# before root's games gave their lock files to the folder's owner) where the kernel lists it. A
# FIFO is opened read-write, as the game opens it: opened to read alone, it waits for a writer.
held() {
  ours "$1" || return 1
  local status=0
  if [ -p "$1" ]; then
    flock -n -E 75 3 2>/dev/null 3<>"$1" || status=$?
  else
    flock -n -E 75 "$1" true 2>/dev/null || status=$?
  fi
  [ "$status" -eq 75 ] || { [ "$status" -ne 0 ] && listed "$1"; }
}
# Ours for as long as this command and the game it becomes run: a second run command does
# not build beside it. Opened read-write, a FIFO there is locked as a file is, without waiting.
for lock in "${run_locks[@]}"; do
  if [ -L "$lock" ] || { [ -e "$lock" ] && ! ours "$lock"; }; then continue; fi
  if { exec 9<>"$lock"; } 2>/dev/null; then
    flock -n 9 || already_running
    break
  fi
done
# So is the checkout itself, from whichever session or user: one build at a time in it. A file
# system that locks no folders leaves it to the run locks.
if { exec 8<.; } 2>/dev/null; then
  status=0
  flock -n -E 75 8 2>/dev/null || status=$?
  [ "$status" -ne 75 ] || already_running
fi
# A game started without this command, from this session or from another one on the same saves.
for lock in "${game_locks[@]}"; do
  if held "$lock"; then already_running; fi
done

# The locks (descriptors 8 and 9) are this command's and the game's alone: what the installer
# or the build starts may stay after them (a compiler cache's server), and would keep every
# later run command out.
bash scripts/install-deps.sh 8<&- 9>&-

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
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF >"$log" 2>&1 8<&- 9>&- || show_log_and_fail
fi
# The sample game's folder is rebuilt by its tools only when they changed, and takes the
# engine's executable when that changed.
if [ -x "$build/src/orvane" ]; then
  cmake --build "$build" -j "$(nproc)" --target orvane_sample_game >"$log" 2>&1 8<&- 9>&- || show_log_and_fail
else
  # The first build takes minutes: show that it moves, and how long it took.
  echo "Building the engine for the first time; this takes a few minutes."
  started=$SECONDS
  : >"$log"
  if ! cmake --build "$build" -j "$(nproc)" --target orvane_sample_game 2>&1 8<&- 9>&- | show_progress; then
    echo
    show_log_and_fail
  fi
  took=$((SECONDS - started))
  printf '\rBuilt the engine in %d min %02d s.    \n' $((took / 60)) $((took % 60))
fi
exec "$build/game/Program/orvane"
