#pragma once
#include <cstdint>
#include <ctime>

namespace Platform {

// The calendar: the seconds since the epoch and their date and time in the user's time
// zone. The save dates and the start-up seeds come from here; a headless replay fixes both
// the time and the zone, so that its screens are the same on every machine and every day.
std::int64_t WallClockSeconds();
// The local date and time of the seconds; false when they name no date.
bool ToLocalTime(std::int64_t seconds, std::tm& local);
// The seconds of a local date and time (daylight saving as `local.tm_isdst` says, -1 for
// the zone's own rule); false when it names no time.
bool FromLocalTime(std::tm local, std::int64_t& seconds);

// While one lives, the wall clock stands still at `seconds` and the local time is that
// many seconds east of UTC without daylight saving. The last one made holds.
class FakeWallClock {
public:
  FakeWallClock(std::int64_t seconds, int eastOfUtc);
  ~FakeWallClock();
  FakeWallClock(const FakeWallClock&) = delete;
  FakeWallClock& operator=(const FakeWallClock&) = delete;

private:
  friend std::int64_t WallClockSeconds();
  friend bool ToLocalTime(std::int64_t seconds, std::tm& local);
  friend bool FromLocalTime(std::tm local, std::int64_t& seconds);

  std::int64_t seconds;
  int eastOfUtc;
  FakeWallClock* previous = nullptr;
};

}  // namespace Platform
