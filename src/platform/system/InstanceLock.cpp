#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system/Folders.h"
#include "platform/system/LogOutput.h"

namespace Platform {
namespace {

enum class Taking { Taken, HeldElsewhere, NotMade };

// Opens and locks one lock file; `fd` is its descriptor once taken, errno says why it was not
// made.
Taking Take(const std::string& path, int& fd) {
  const int handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (handle < 0) return Taking::NotMade;
  if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(handle);
    errno = error;
    // Only another holder's lock means another game: a file system without locks holds none.
    return error == EWOULDBLOCK ? Taking::HeldElsewhere : Taking::NotMade;
  }
  fd = handle;
  return Taking::Taken;
}

// The runtime folder and the data folder may be one: its lock file is then already ours.
bool IsFileOf(const std::string& path, int fd) {
  struct stat file, held;
  return fd >= 0 && stat(path.c_str(), &file) == 0 && fstat(fd, &held) == 0 && file.st_dev == held.st_dev &&
         file.st_ino == held.st_ino;
}

void Close(int& fd) {
  if (fd < 0) return;
  flock(fd, LOCK_UN);
  close(fd);
  fd = -1;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::vector<std::string> InstanceLock::SessionPathsOf(const std::string& name) {
  std::vector<std::string> paths;
  const std::string runtime = RuntimeFolder();
  if (!runtime.empty()) paths.push_back(runtime + name + ".lock");
  // The temporary folder is shared by every user of the machine: each has a lock of its own.
  paths.push_back(TemporaryFolder() + name + "-" + std::to_string(getuid()) + ".lock");
  return paths;
}

std::string InstanceLock::SavesPathOf(const std::string& name) { return UserDataFolder() + name + ".lock"; }

bool InstanceLock::Acquire(const std::string& name) {
  Release();
  std::string notMade;
  for (const std::string& path : SessionPathsOf(name)) {
    const Taking taking = Take(path, sessionFd);
    if (taking == Taking::HeldElsewhere) return false;
    if (taking == Taking::Taken) break;
    notMade += (notMade.empty() ? "" : "; ") + path + ": " + std::strerror(errno);
  }
  if (sessionFd < 0)
    Log("The lock that keeps a second game from starting cannot be made (" + notMade + "); the game starts without it.");

  const std::string saves = SavesPathOf(name);
  if (IsFileOf(saves, sessionFd)) return true;
  std::error_code ignored;
  std::filesystem::create_directories(UserDataFolder(), ignored);
  if (Take(saves, savesFd) != Taking::HeldElsewhere) return true;
  Release();
  return false;
}

void InstanceLock::Release() {
  Close(sessionFd);
  Close(savesFd);
}

}  // namespace Platform
