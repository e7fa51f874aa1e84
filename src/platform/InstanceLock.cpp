/*
 * Keeps an exclusive file lock in the runtime folder so that only one process holds a given name
 * at a time; the open descriptor holds the lock until Release closes it.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/Folders.h"

namespace Platform {

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& name) {
  Release();
  std::string path = RuntimeFolder() + name + ".lock";
  int handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (handle < 0) return false;
  // Non-blocking: a lock held elsewhere fails at once instead of waiting.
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
