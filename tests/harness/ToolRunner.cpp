#include "harness/ToolRunner.h"

#include "support/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Reads the child's output until it closes it or the deadline passes; false at the deadline.
bool Gather(int fd, double deadline, std::string& output) {
  char buffer[4096];
  for (;;) {
    const double left = deadline - Seconds();
    if (left <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left * 1000) + 1);
    if (ready == 0) continue;
    const ssize_t n = ready > 0 ? read(fd, buffer, sizeof buffer) : 0;
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) return true;
  }
}

}  // namespace

bool RunProgram(const std::vector<std::string>& words, double seconds, int& exitCode, std::string& output) {
  exitCode = -1;
  output.clear();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  const pid_t pid = TestSupport::StartChildProgram(words, {}, pipeFds[1]);
  const bool spawned = pid > 0;
  close(pipeFds[1]);
  const double deadline = Seconds() + seconds;
  bool finished = spawned && Gather(pipeFds[0], deadline, output);
  close(pipeFds[0]);
  if (!spawned) return false;
  int status = 0;
  // A program may close its output and still run on.
  for (pid_t done = 0; finished && done != pid;) {
    done = waitpid(pid, &status, WNOHANG);
    if (done < 0 && errno != EINTR) return false;
    if (done == pid) break;
    finished = Seconds() < deadline;
    const timespec pause{0, 5000000};
    nanosleep(&pause, nullptr);
  }
  if (!finished) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
  }
  if (!WIFEXITED(status)) return false;
  exitCode = WEXITSTATUS(status);
  return exitCode == 0;
}

namespace {

// The interpreter that "python3" on the PATH starts, asked once per process: a version
// manager's shim in front of it costs more than a second of CPU on every run.
const std::string& Python() {
  static const std::string path = [] {
    int exitCode = 0;
    std::string output;
    const bool asked =
        RunProgram({"python3", "-c", "import sys; sys.stdout.write(sys.executable)"}, 60, exitCode, output);
    return asked && !output.empty() && access(output.c_str(), X_OK) == 0 ? output : std::string("python3");
  }();
  return path;
}

bool RunPython(std::vector<std::string> words, const std::vector<std::string>& arguments, const char* what) {
  words.insert(words.end(), arguments.begin(), arguments.end());
  int exitCode = 0;
  std::string output;
  // Writing movies takes the longest; a tool still busy after this is stuck.
  const bool ran = RunProgram(words, 600, exitCode, output);
  if (!ran) std::fprintf(stderr, "%s failed (%d):\n%s", what, exitCode, output.c_str());
  return ran;
}

}  // namespace

bool RunTool(const std::string& script, const std::vector<std::string>& arguments) {
  return RunPython({Python(), std::string(ORVANE_TOOLS) + "/" + script}, arguments, script.c_str());
}

bool RunFolderScript(const char* script, const std::string& folder, const std::vector<std::string>& arguments) {
  return RunPython({Python(), "-c", script, ORVANE_TOOLS, folder}, arguments, "the folder script");
}
