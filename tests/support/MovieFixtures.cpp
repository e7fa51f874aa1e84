#include "support/MovieFixtures.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

extern char** environ;

namespace TestSupport {
namespace {

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool RunTool(const std::string& kind, const std::string& out) {
  std::string program = "python3";
  std::string script = std::string(ORVANE_TOOLS) + "/make_movie.py";
  char* argv[] = {program.data(), script.data(), const_cast<char*>(kind.c_str()), const_cast<char*>(out.c_str()),
                  nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string GeneratedMovie(const std::string& kind) {
  static std::map<std::string, std::string> made;
  auto found = made.find(kind);
  if (found != made.end()) return found->second;
  const char* folder = std::getenv("XDG_DATA_HOME");
  std::string out = std::string(folder ? folder : "/tmp") + "/movie-" + kind + ".dat";
  if (!RunTool(kind, out) || !std::filesystem::exists(out)) return {};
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
