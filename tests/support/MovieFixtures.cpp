#include "support/MovieFixtures.h"

#include <time.h>

#include <filesystem>
#include <map>
#include <thread>

#include "harness/ToolRunner.h"

namespace TestSupport {
namespace {

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

std::string GeneratedMovie(const std::string& kind) {
  static std::map<std::string, std::string> made;
  auto found = made.find(kind);
  if (found != made.end()) return found->second;
  const std::string out = MakeTestFolder("movie") + kind + ".dat";
  if (!RunTool("make_movie.py", {kind, out}) || !std::filesystem::exists(out)) return {};
  made[kind] = out;
  return out;
}

bool WaitUntil(const std::function<bool()>& condition, double seconds) {
  const double end = Seconds() + seconds;
  while (!condition()) {
    if (Seconds() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace TestSupport
