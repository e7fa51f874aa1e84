#include "platform/system/WallClock.h"

#include <mutex>

namespace Platform {
namespace {

// Save databases are checked on a worker thread at start-up, which names a damaged one by
// the date.
std::mutex heldClockMutex;
FakeWallClock* heldClock = nullptr;

}  // namespace

std::int64_t WallClockSeconds() {
  std::lock_guard<std::mutex> lock(heldClockMutex);
  return heldClock ? heldClock->seconds : static_cast<std::int64_t>(std::time(nullptr));
}

bool ToLocalTime(std::int64_t seconds, std::tm& local) {
  std::lock_guard<std::mutex> lock(heldClockMutex);
  std::time_t time = 0;
  if (__builtin_add_overflow(seconds, heldClock ? heldClock->eastOfUtc : 0, &time)) return false;
  return (heldClock ? gmtime_r(&time, &local) : localtime_r(&time, &local)) != nullptr;
}

bool FromLocalTime(std::tm local, std::int64_t& seconds) {
  std::lock_guard<std::mutex> lock(heldClockMutex);
  if (heldClock) local.tm_isdst = 0;
  // mktime and timegm both give -1 for a time they cannot convert.
  const std::time_t time = heldClock ? timegm(&local) : std::mktime(&local);
  if (time == static_cast<std::time_t>(-1)) return false;
  const int eastOfUtc = heldClock ? heldClock->eastOfUtc : 0;
  std::int64_t utc = 0;
  if (__builtin_sub_overflow(static_cast<std::int64_t>(time), eastOfUtc, &utc)) return false;
  seconds = utc;
  return true;
}

FakeWallClock::FakeWallClock(std::int64_t seconds, int eastOfUtc) : seconds(seconds), eastOfUtc(eastOfUtc) {
  std::lock_guard<std::mutex> lock(heldClockMutex);
  previous = heldClock;
  heldClock = this;
}

FakeWallClock::~FakeWallClock() {
  std::lock_guard<std::mutex> lock(heldClockMutex);
  heldClock = previous;
}

}  // namespace Platform
