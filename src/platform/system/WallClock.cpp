#include "platform/system/WallClock.h"

#include <mutex>

namespace Platform {
namespace {

// Save databases are checked on a worker thread at start-up, which names a damaged one by
// the date.
std::mutex fakeMutex;
FakeWallClock* fake = nullptr;

}  // namespace

std::int64_t WallClockSeconds() {
  std::lock_guard<std::mutex> lock(fakeMutex);
  return fake ? fake->seconds : static_cast<std::int64_t>(std::time(nullptr));
}

bool ToLocalTime(std::int64_t seconds, std::tm& local) {
  std::lock_guard<std::mutex> lock(fakeMutex);
  std::time_t time = 0;
  if (__builtin_add_overflow(seconds, fake ? fake->eastOfUtc : 0, &time)) return false;
  return (fake ? gmtime_r(&time, &local) : localtime_r(&time, &local)) != nullptr;
}

bool FromLocalTime(std::tm local, std::int64_t& seconds) {
  std::lock_guard<std::mutex> lock(fakeMutex);
  if (fake) local.tm_isdst = 0;
  // mktime and timegm both give -1 for a time they cannot convert.
  const std::time_t time = fake ? timegm(&local) : std::mktime(&local);
  if (time == static_cast<std::time_t>(-1)) return false;
  std::int64_t utc = 0;
  if (__builtin_sub_overflow(static_cast<std::int64_t>(time), fake ? fake->eastOfUtc : 0, &utc)) return false;
  seconds = utc;
  return true;
}

FakeWallClock::FakeWallClock(std::int64_t seconds, int eastOfUtc) : seconds(seconds), eastOfUtc(eastOfUtc) {
  std::lock_guard<std::mutex> lock(fakeMutex);
  previous = fake;
  fake = this;
}

FakeWallClock::~FakeWallClock() {
  std::lock_guard<std::mutex> lock(fakeMutex);
  fake = previous;
}

void FakeWallClock::Set(std::int64_t value) {
  std::lock_guard<std::mutex> lock(fakeMutex);
  seconds = value;
}

}  // namespace Platform
