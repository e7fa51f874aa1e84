#!/usr/bin/env bash
# Runs one benchmark in a short run (ORVANE_BENCH_SHORT=1), as the test command does, with a
# runtime, data and temporary folder of its own (the single-instance lock, the save folder, the
# benchmark's scratch files), so that it runs beside the tests and other benchmarks:
#   bash bench/short_run.sh COMMAND [ARGUMENTS...]
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ORVANE_BENCH_SHORT=1 XDG_RUNTIME_DIR="$scratch/run" XDG_DATA_HOME="$scratch/data" TMPDIR="$scratch"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
# A sanitized benchmark is no leak test (the tests are): SDL unloads the GL driver when it
# quits, which leaves the driver's own allocations nameless, so that no suppression holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$@"
