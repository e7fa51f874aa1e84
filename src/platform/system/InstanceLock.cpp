#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/system/Folders.h"

namespace Platform {

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::PathOf(const std::string& name) {
  const std::string runtime = RuntimeFolder();
  if (!runtime.empty()) return runtime + name + ".lock";
  // The temporary folder is shared by every user of the machine: each has a lock of its own.
  return TemporaryFolder() + name + "-" + std::to_string(getuid()) + ".lock";
}

bool InstanceLock::Acquire(const std::string& name) {
  Release();
  int handle = open(PathOf(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (handle < 0) return false;
  if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
    close(handle);
    return false;
  }
  fd = handle;
  return true;
}

void InstanceLock::Release() {
  if (fd < 0) return;
  flock(fd, LOCK_UN);
  close(fd);
  fd = -1;
}

}  // namespace Platform
