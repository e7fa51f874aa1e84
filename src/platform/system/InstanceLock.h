#pragma once
#include <string>

namespace Platform {

// Single-instance guard: an exclusive flock on a file named after the lock's name in
// the user's runtime folder. The kernel releases it when the process ends, however it ends.
class InstanceLock {
public:
  // The lock file of a name: in the runtime folder, else in the temporary folder with the
  // user's id in its name.
  static std::string PathOf(const std::string& name);

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another holder has the lock (or the lock file cannot be opened).
  bool Acquire(const std::string& name);
  void Release();
  bool IsHeld() const { return fd >= 0; }

private:
  int fd = -1;
};

}  // namespace Platform
