#!/usr/bin/env bash
# Checks that only the platform layer and its tests include the libraries it stands over, that the
# floors of src/README.md hold over the includes the compiler resolves with the build's flags and
# that no two files of a unity folder declare one file-local name (and that those checks catch
# what they are for) and that the suites are shared out among the test processes by what they
# cost, builds the engine, its tests and its benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors, and runs every test headless, and every
# benchmark once in a short run (label "bench"), which fails when one can no longer run; their
# figures mean something only in an optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-platform-seam.sh src
bash scripts/check-platform-seam.sh tests
python3 scripts/check-unity-names.py
bash scripts/test-checks.sh
python3 tests/cmake/test_deal_suites.py

build=build-tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DORVANE_SANITIZE=ON -DORVANE_BENCH=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
python3 scripts/check-floors.py src --build "$build"
cmake --build "$build" -j "$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The software renderer draws in the calling thread: the test processes already keep every
# core busy, and its worker threads only add hand-offs and, under the sanitizer, flushes of
# every core's address translations on each large free.
export LP_NUM_THREADS=0
# The sanitizer runtime of GCC 12 takes some of the dynamic TLS blocks of the OpenGL driver
# for an old glibc layout and its leak tracer then dies at exit ("Tracer caught signal 11")
# on a passing test; with the __tls_get_addr hook off, those blocks are still found through
# the heap.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The suites run in a few processes per core rather than one each: a sanitized start costs
# about two seconds of CPU. Eight to a core, of about equal seconds, are short enough that the
# last ones to end leave no core waiting long. A test spends about a third of its time waiting
# for the threads and programs it started: two tests to a core keep the cores busy.
ORVANE_TEST_BATCHES=$((8 * $(nproc))) ctest --test-dir "$build" --output-on-failure -j "$((2 * $(nproc)))"
# A passing run shows no test's output: name each test that skipped, with the reason it gave.
awk '/: Skipped$/ { reason = ""; keep = 1; next }
     keep && /^\[  SKIPPED \] / { print "skipped " $4 ": " (reason == "" ? "(no reason given)" : reason); keep = 0; next }
     keep && NF { reason = reason (reason == "" ? "" : " ") $0 }' "$build/Testing/Temporary/LastTest.log"
