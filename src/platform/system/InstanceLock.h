#pragma once
#include <string>
#include <vector>

namespace Platform {

// Single-instance guard: an exclusive flock on two files named after the lock's name, one for
// the user's session (in the runtime folder) and one beside the save folders (in the user's
// data folder), so that neither a second game of the session nor one on the same saves started
// from another session runs. The kernel releases them when the process ends, however it ends.
class InstanceLock {
public:
  // The session's lock files of a name, in the order they are tried: in the runtime folder,
  // then in the temporary folder with the user's id in its name.
  static std::vector<std::string> SessionPathsOf(const std::string& name);
  // The lock file of a name beside the save folders.
  static std::string SavesPathOf(const std::string& name);

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another holder has either lock. A lock is never opened through a link, and only
  // one of the player's games counts: the player's, that of the owner of the folder it lies in,
  // or anything in a folder only its owner writes (another user may make one first in the
  // temporary folder). A folder at a lock's path is locked itself. A lock the player cannot open
  // is another game's where the kernel lists a lock on it. The saves' lock is made, looked at and
  // replaced on the data folder's turn, as the data folder's owner (AsDataFolderOwner): in the
  // player's own data folder (in any, for root) the lock file takes the place of a link, or of
  // what does not count or cannot be opened, where no program holds it. A lock a program may
  // hold is never removed. A lock file root makes in another user's folder is that user's. A lock file that cannot be made is passed over: the
  // runtime folder's for the temporary folder's, when no session lock can be made with one line
  // naming each path and why; the saves' one silently where the data folder cannot be made, as
  // it then holds no saves either, else with one line naming the path and why.
  bool Acquire(const std::string& name);
  void Release();

private:
  int sessionFd = -1;
  int savesFd = -1;
};

}  // namespace Platform
