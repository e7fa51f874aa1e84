/*
 * With the variable ORVANE_STARTUP_TRACE set, marks each named start-up step once, on its first
 * reach, with a line holding the step's name and the monotonic time in milliseconds. The set of
 * steps already reached and the line writes share one mutex, so two threads reaching one step
 * write it once. A step given an earlier one waits until that earlier step has been marked.
 */
#include "platform/system/StartupTrace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "platform/system/LogOutput.h"

namespace Platform {
namespace {

bool Tracing() {
  // Read once, on the first mark; setting or clearing the variable afterwards changes nothing.
  static const bool tracing = std::getenv("ORVANE_STARTUP_TRACE") != nullptr;
  return tracing;
}

std::mutex& ReachedMutex() {
  static std::mutex m;
  return m;
}

std::set<std::string>& Reached() {
  static std::set<std::string> steps;
  return steps;
}

// True the first time a step is reached; the caller holds the mutex.
bool FirstReach(const char* step) { return Reached().insert(step).second; }

void WriteMark(const char* step) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[128];
  // Seconds and nanoseconds become milliseconds with three decimals: 12 s and 345678000 ns give
  // 12345.678. A step name too long for the 128 bytes is cut short.
  std::snprintf(line, sizeof line, "startup %s %.3f", step, now.tv_sec * 1e3 + now.tv_nsec / 1e6);
  WriteLogLine(line);
}

}  // namespace

void MarkStartupStep(const char* step) {
  if (!Tracing()) return;
  std::lock_guard<std::mutex> lock(ReachedMutex());
  if (FirstReach(step)) WriteMark(step);
}

void MarkStartupStepAfter(const char* step, const char* earlier) {
  if (!Tracing()) return;
  std::lock_guard<std::mutex> lock(ReachedMutex());
  // When `earlier` has not been reached, this step is not recorded either, so a later call made
  // after `earlier` can still mark it first.
  if (Reached().count(earlier) != 0 && FirstReach(step)) WriteMark(step);
}

}  // namespace Platform
