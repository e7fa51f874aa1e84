#include "support/XDisplays.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

extern char** environ;

namespace TestSupport {

std::string UnusedXDisplay() {
  // Far above the numbers desktops and Xvfb runs take.
  for (int number = 4000 + getpid() % 1000;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
      return ":" + n;
  }
}

// Xvfb writes the number of the display it took to -displayfd once it accepts clients.
VirtualXDisplay::VirtualXDisplay(const std::string& screen) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's copy of the pipe's end, without the close-on-exec flag.
  posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  std::string number;
  char c = 0;
  // Ends at the line's end, or when the server ended without taking a display.
  for (ssize_t n; (n = read(ready[0], &c, 1)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (pid > 0 && !number.empty()) name = ":" + number;
}

VirtualXDisplay::~VirtualXDisplay() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace TestSupport
