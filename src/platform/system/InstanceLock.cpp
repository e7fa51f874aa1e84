#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/system/Folders.h"
#include "platform/system/LogOutput.h"

namespace Platform {
namespace {

enum class Taking { Taken, HeldElsewhere, NotMade };

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// A lock of the player's games is the player's, or made by the owner of the folder it lies in
// (the player's data folder when root runs the game on the player's saves): a file another user
// made first, in a folder every user shares, is no game of the player's.
bool IsOurs(const struct stat& file, const std::string& path) {
  struct stat folder;
  return file.st_uid == geteuid() || (stat(FolderOf(path).c_str(), &folder) == 0 && file.st_uid == folder.st_uid);
}

// What lies at a lock's path and cannot be a lock of the player's games.
bool IsInTheWay(const struct stat& file, const std::string& path) {
  return S_ISLNK(file.st_mode) || (!S_ISDIR(file.st_mode) && !IsOurs(file, path));
}

std::string WhyNotMade(const std::string& path, int error) {
  struct stat file;
  if (lstat(path.c_str(), &file) == 0 && IsInTheWay(file, path))
    return S_ISLNK(file.st_mode) ? "it is a link" : "it is another user's";
  return std::strerror(error);
}

// Opens and locks the lock at a path, never through a link: a file made there, or a folder
// found there, which two games lock all the same. `fd` is its descriptor once taken; `why`
// says why it was not made.
Taking Take(const std::string& path, int& fd, std::string& why) {
  int handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (handle < 0 && errno == EISDIR) handle = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (handle < 0) {
    why = WhyNotMade(path, errno);
    return Taking::NotMade;
  }
  struct stat file;
  if (fstat(handle, &file) != 0 || !IsOurs(file, path)) {
    close(handle);
    why = "it is another user's";
    return Taking::NotMade;
  }
  if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(handle);
    why = std::strerror(error);
    // Only another holder's lock means another game: a file system without locks holds none.
    return error == EWOULDBLOCK ? Taking::HeldElsewhere : Taking::NotMade;
  }
  fd = handle;
  return Taking::Taken;
}

// Another game holds the folder's lock only while it replaces what was in the way, a moment; a
// program that holds it longer is not waited for.
bool TakeTurn(int folder, std::string& why) {
  for (int tries = 0;; ++tries) {
    if (flock(folder, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) {
      why += std::string(", and its folder cannot be locked: ") + std::strerror(errno);
      return false;
    }
    if (tries == 200) {
      why += ", and another program holds its folder locked";
      return false;
    }
    const timespec pause{0, 10000000};
    nanosleep(&pause, nullptr);
  }
}

// In the player's own folder, the lock file takes the place of what is in the way at its path.
// Games doing so take turns on the folder's own lock, so that none removes the lock file
// another has just made there.
Taking Replace(const std::string& path, int& fd, std::string& why) {
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Taking::NotMade;
  struct stat owner, file;
  Taking taking = Taking::NotMade;
  if (fstat(folder, &owner) == 0 && owner.st_uid == geteuid() && TakeTurn(folder, why)) {
    if (lstat(path.c_str(), &file) == 0 && IsInTheWay(file, path) && unlink(path.c_str()) != 0)
      why = WhyNotMade(path, errno);
    else
      taking = Take(path, fd, why);
  }
  close(folder);
  return taking;
}

// The saves' lock, where what lies at its path may be replaced.
Taking TakeSaves(const std::string& path, int& fd, std::string& why) {
  const Taking taking = Take(path, fd, why);
  struct stat file;
  if (taking != Taking::NotMade || lstat(path.c_str(), &file) != 0 || !IsInTheWay(file, path)) return taking;
  return Replace(path, fd, why);
}

// The runtime folder and the data folder may be one: its lock file is then already ours.
bool IsFileOf(const std::string& path, int fd) {
  struct stat file, held;
  return fd >= 0 && lstat(path.c_str(), &file) == 0 && fstat(fd, &held) == 0 && file.st_dev == held.st_dev &&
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
    std::string why;
    const Taking taking = Take(path, sessionFd, why);
    if (taking == Taking::HeldElsewhere) return false;
    if (taking == Taking::Taken) break;
    notMade += (notMade.empty() ? "" : "; ") + path + ": " + why;
  }
  if (sessionFd < 0)
    Log("The lock that keeps a second game from starting cannot be made (" + notMade + "); the game starts without it.");

  const std::string saves = SavesPathOf(name);
  if (IsFileOf(saves, sessionFd)) return true;
  // A data folder that cannot be made holds no saves to keep.
  std::error_code notThere;
  std::filesystem::create_directories(UserDataFolder(), notThere);
  if (notThere) return true;
  std::string why;
  const Taking taking = TakeSaves(saves, savesFd, why);
  if (taking == Taking::NotMade)
    Log("The lock that keeps a second game on the same saves from starting cannot be made (" + saves + ": " + why +
        "); the game starts without it.");
  if (taking != Taking::HeldElsewhere) return true;
  Release();
  return false;
}

void InstanceLock::Release() {
  Close(sessionFd);
  Close(savesFd);
}

}  // namespace Platform
