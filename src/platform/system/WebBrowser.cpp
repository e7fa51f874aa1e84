#include "platform/system/WebBrowser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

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

// The browser may outlive the game; the opener itself usually ends at once. Either way a
// thread of its own waits for it, so that it leaves no zombie behind.
void ReapLater(pid_t child) {
  std::thread([child] {
    while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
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
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string program = kOpener;
  std::string argument = address;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  const int failed = posix_spawnp(&child, kOpener, &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) Log(std::string(kOpener) + " could not be started: " + std::strerror(failed));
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
  ReapLater(child);
  return true;
}

WebAddressRecorder::WebAddressRecorder() : previous(Recorder()) { Recorder() = this; }

WebAddressRecorder::~WebAddressRecorder() { Recorder() = previous; }

}  // namespace Platform
