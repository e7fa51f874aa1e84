#include "support/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace TestSupport {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Makes `from` the child's descriptor `to`, open across the program's start.
bool HandOver(int from, int to) {
  if (from == to) return fcntl(to, F_SETFD, 0) == 0;
  return dup2(from, to) == to;
}

}  // namespace

pid_t StartChildProgram(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                        int output, int handedOver) {
  if (gettid() != getpid()) {
    std::fprintf(stderr, "%s is started off the main thread: it would end with that thread\n", words[0].c_str());
    return -1;
  }
  std::vector<std::string> arguments = words, variables = environment;
  std::vector<char*> argv = Pointers(arguments), env = Pointers(variables);
  const int nothing = output < 0 ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  const int out = output < 0 ? nothing : output;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe in the child of a process with threads, up to the program's
    // start. The parent may have ended before the tie was made.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    if (out < 0 || !HandOver(out, STDOUT_FILENO) || !HandOver(out, STDERR_FILENO)) _exit(127);
    if (handedOver >= 0 && !HandOver(handedOver, 3)) _exit(127);
    execvpe(argv[0], argv.data(), environment.empty() ? environ : env.data());
    _exit(127);
  }
  if (nothing >= 0) close(nothing);
  return pid;
}

}  // namespace TestSupport
