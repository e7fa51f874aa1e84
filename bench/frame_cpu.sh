#!/usr/bin/env bash
# Runs bench_frame_cpu over its four scenes with the software renderer's default
# threads and with one, for one build or for two side by side:
#   bash bench/frame_cpu.sh BENCH_BINARY [OTHER_BENCH_BINARY] [SECONDS]
# Video through $SDL_VIDEODRIVER (offscreen when unset); run under xvfb-run with
# SDL_VIDEODRIVER=x11 to include showing each frame in an X window. A short run
# (ORVANE_BENCH_SHORT=1) runs each scene once for a second, with the default threads.
# Fails when a run fails.
set -euo pipefail
binaries=("$1")
short=0
[[ -n ${ORVANE_BENCH_SHORT:-} && ${ORVANE_BENCH_SHORT} != 0 ]] && short=1
seconds=$((short ? 1 : 10))
if [[ $# -ge 2 && -x "$2" ]]; then binaries+=("$2"); seconds=${3:-$seconds}; else seconds=${2:-$seconds}; fi
thread_counts=("" 1)
((short)) && thread_counts=("")

# A private runtime and data folder: the single-instance lock and the save folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR="$scratch/run" XDG_DATA_HOME="$scratch/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

share() {  # binary scene threads
  local output status=0
  if [[ -n "$3" ]]; then
    output=$(LP_NUM_THREADS="$3" "$1" "$2" "$seconds" 2>"$scratch/errors") || status=$?
  else
    output=$(env -u LP_NUM_THREADS "$1" "$2" "$seconds" 2>"$scratch/errors") || status=$?
  fi
  if ((status)); then
    printf '%s %s failed (exit %d):\n%s\n' "$1" "$2" "$status" "$output" >&2
    cat "$scratch/errors" >&2
    return 1
  fi
  sed -E 's/^[a-z]+: ([0-9.]+)%.*/\1/' <<<"$(tail -1 <<<"$output")"
}

labels=(A B)
for i in "${!binaries[@]}"; do echo "${labels[$i]}: ${binaries[$i]}"; done
echo "share of one core over $seconds s, video $SDL_VIDEODRIVER"
printf "%-8s %-8s" scene threads
for i in "${!binaries[@]}"; do printf " %8s" "${labels[$i]}"; done
printf "\n"
for scene in stage moving empty page; do
  for threads in "${thread_counts[@]}"; do
    printf "%-8s %-8s" "$scene" "${threads:-default}"
    for binary in "${binaries[@]}"; do
      value=$(share "$binary" "$scene" "$threads") || exit 1
      printf " %7s%%" "$value"
    done
    printf "\n"
  done
done
