#!/usr/bin/env bash
# Runs bench_frame_cpu over its four scenes with the software renderer's default
# threads and with one, for one build or for two side by side:
#   bash bench/frame_cpu.sh BENCH_BINARY [OTHER_BENCH_BINARY] [SECONDS]
# Video through $SDL_VIDEODRIVER (offscreen when unset); run under xvfb-run with
# SDL_VIDEODRIVER=x11 to include showing each frame in an X window.
set -euo pipefail
binaries=("$1")
seconds=10
if [[ $# -ge 2 && -x "$2" ]]; then binaries+=("$2"); seconds=${3:-10}; else seconds=${2:-10}; fi

# A private runtime and data folder: the single-instance lock and the save folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR="$scratch/run" XDG_DATA_HOME="$scratch/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

share() {  # binary scene threads
  local line
  if [[ -n "$3" ]]; then
    line=$(LP_NUM_THREADS="$3" "$1" "$2" "$seconds" 2>/dev/null | tail -1)
  else
    line=$(env -u LP_NUM_THREADS "$1" "$2" "$seconds" 2>/dev/null | tail -1)
  fi
  sed -E 's/^[a-z]+: ([0-9.]+)%.*/\1/' <<<"$line"
}

labels=(A B)
for i in "${!binaries[@]}"; do echo "${labels[$i]}: ${binaries[$i]}"; done
echo "share of one core over $seconds s, video $SDL_VIDEODRIVER"
printf "%-8s %-8s" scene threads
for i in "${!binaries[@]}"; do printf " %8s" "${labels[$i]}"; done
printf "\n"
for scene in stage moving empty page; do
  for threads in "" 1; do
    printf "%-8s %-8s" "$scene" "${threads:-default}"
    for binary in "${binaries[@]}"; do printf " %7s%%" "$(share "$binary" "$scene" "$threads")"; done
    printf "\n"
  done
done
