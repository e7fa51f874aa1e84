#pragma once

namespace Platform {

// With ORVANE_STARTUP_TRACE set in the environment, the first time each named step of
// start-up is reached is written to standard error as "startup STEP MS", MS being the
// monotonic clock in milliseconds, for the start-up benchmark to line up against the
// moment it started the process. Without it, nothing is written.
void MarkStartupStep(const char* step);

// The same, once `earlier` has been reached.
void MarkStartupStepAfter(const char* step, const char* earlier);

}  // namespace Platform
