#include "platform/system/WebBrowser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/system/LogOutput.h"

extern char** environ;

namespace Platform {
namespace {

constexpr const char* kOpener = "xdg-open";
constexpr const char* kSchemes[] = {"http://", "https://"};

WebAddressRecorder*& Recorder() {
  static WebAddressRecorder* recorder = nullptr;
  return recorder;
}

bool Printable(const std::string& text) {
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7F) return false;
  return true;
}

// Why the opener failed, from how it ended; empty when it did its work.
std::string Failure(const siginfo_t& end) {
  if (end.si_code == CLD_EXITED)
    return end.si_status == 0 ? std::string() : "it ended with exit status " + std::to_string(end.si_status);
  const char* name = sigdescr_np(end.si_status);
  return "it was ended by signal " + std::to_string(end.si_status) + (name ? std::string(" (") + name + ")" : "");
}

// Said from the reaping thread, to standard error and the log's recorders alone, which any
// thread may write: the debug window is the main thread's.
void TellFailure(const std::string& address, const siginfo_t& end) {
  const std::string failure = Failure(end);
  if (failure.empty()) return;
  const std::string line = std::string(kOpener) + " did not open " + address + ": " + failure;
  KeepLogLine(line);
  WriteLogLine(line);
}

// The browser may outlive the game; the opener itself usually ends at once. Either way a
// thread of its own waits for it, so that it leaves no zombie behind. A failure is told before
// the opener is reaped: once it is gone, what it failed at has been said.
void ReapLater(pid_t child, const std::string& address) {
  std::thread([child, address] {
    siginfo_t end{};
    while (waitid(P_PID, static_cast<id_t>(child), &end, WEXITED | WNOWAIT) == -1 && errno == EINTR) {
    }
    if (end.si_pid == child) TellFailure(address, end);
    while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
}

// An output whose reader is gone (a pipe's: POLLERR; a socket's: POLLHUP) would end the
// opener at its first line, and one closed (POLLNVAL) would fail its writes or take the first
// file it opens: the opener writes into /dev/null there instead.
void DropDeadOutputs(posix_spawn_file_actions_t& actions) {
  for (int output : {STDOUT_FILENO, STDERR_FILENO}) {
    pollfd state{output, 0, 0};
    if (poll(&state, 1, 0) == 1 && (state.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
      posix_spawn_file_actions_addopen(&actions, output, "/dev/null", O_WRONLY, 0);
  }
}

// The opener, and the browser it starts, end on a broken pipe as programs do, where the game
// ignores one.
bool DefaultBrokenPipe(posix_spawnattr_t& attributes) {
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &brokenPipe);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  return true;
}

// The opener reads nothing from the game's input and inherits none of its files.
bool Spawn(const std::string& address, pid_t& child) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawnattr_t attributes;
  if (!DefaultBrokenPipe(attributes)) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  DropDeadOutputs(actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string program = kOpener;
  std::string argument = address;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  const int failed = posix_spawnp(&child, kOpener, &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0)
    Log(std::string(kOpener) + " did not open " + address + ": it could not be started: " + std::strerror(failed));
  return failed == 0;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
  if (!Printable(address)) return false;
  for (const char* scheme : kSchemes) {
    const std::size_t length = std::strlen(scheme);
    if (address.size() > length && address.compare(0, length, scheme) == 0) return true;
  }
  return false;
}

bool OpenWebAddress(const std::string& address) {
  if (!IsWebAddress(address)) {
    Log("not a web address, not opened: " + address);
    return false;
  }
  if (WebAddressRecorder* recorder = Recorder()) {
    recorder->opened.push_back(address);
    return true;
  }
  pid_t child = 0;
  if (!Spawn(address, child)) return false;
  ReapLater(child, address);
  return true;
}

WebAddressRecorder::WebAddressRecorder() : previous(Recorder()) { Recorder() = this; }

WebAddressRecorder::~WebAddressRecorder() { Recorder() = previous; }

}  // namespace Platform
