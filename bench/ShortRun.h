#pragma once
#include <cstdlib>
#include <cstring>

// A short run (ORVANE_BENCH_SHORT set, and not to "0"): one pass and about a second of frames,
// only to show that the benchmark still runs to its end; its figures mean nothing.
inline bool ShortRun() {
  const char* value = std::getenv("ORVANE_BENCH_SHORT");
  return value && *value && std::strcmp(value, "0") != 0;
}

// The length of a run, `full`, or `brief` in a short run.
template <class Length>
Length FullOrShort(Length full, Length brief) {
  return ShortRun() ? brief : full;
}
