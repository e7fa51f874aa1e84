#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>

#include "platform/system/Folders.h"
#include "platform/system/LogOutput.h"

namespace Platform {
namespace {

// InTheWay: what lies at the path cannot be taken (a link, another user's file, one this process
// cannot open) and nothing holds it.
enum class Taking { Taken, HeldElsewhere, NotMade, InTheWay };

// A descriptor, closed with the object unless handed over.
class Descriptor {
public:
  explicit Descriptor(int fd = -1) : fd(fd) {}
  ~Descriptor() { Reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd; }
  void Reset(int other) {
    if (fd >= 0) close(fd);
    fd = other;
  }
  int HandOver() { return std::exchange(fd, -1); }

private:
  int fd;
};

// Where a lock lies: its name in its folder, which is held from the first look to the last, so
// that what is made, examined and removed there is in the folder whose owner was looked at,
// whatever is done meanwhile to the path leading to it. Passing through the folder is all it
// needs, as for opening the lock by its path.
struct Place {
  explicit Place(const std::string& path)
      : name(path.substr(path.rfind('/') + 1)),
        folder(open(path.substr(0, path.rfind('/') + 1).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (folder.Get() < 0 || fstat(folder.Get(), &info) != 0) error = errno;
  }

  std::string name;
  Descriptor folder;
  struct stat info {};
  int error = 0;  // why the folder cannot be looked at
};

// A folder no other user may write, where only its owner or root can have put what it holds.
bool OnlyItsOwnerWrites(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

// A lock of the player's games is never a link: it is the player's, or made by the owner of the
// folder it lies in (the player's data folder when root runs the game on the player's saves), or
// anything in a folder only its owner writes. In a folder other users may write (the temporary
// one), a file another user made first is no game of the player's.
bool Counts(const struct stat& file, const struct stat& folder) {
  return !S_ISLNK(file.st_mode) &&
         (file.st_uid == geteuid() || file.st_uid == folder.st_uid || OnlyItsOwnerWrites(folder));
}

enum class Holding { Free, Held, Unknown };

// Whether a program holds a lock on a file, for one this process cannot take: the kernel lists
// each lock with its file's inode. The device it names is the file system's own, which may
// differ from the one stat gives (a btrfs subvolume, an overlay): a lock on the same inode
// number on any device counts.
Holding HoldingOf(const struct stat& file) {
  std::ifstream locks("/proc/locks");
  if (!locks) return Holding::Unknown;
  const std::string inode = ":" + std::to_string(file.st_ino) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find(inode) != std::string::npos) return Holding::Held;
  return Holding::Free;
}

// What lies at a lock's path and cannot be taken: another game's where it counts and is held.
// What may be held is never in the way.
Taking Examined(const struct stat& file, bool counts, std::string& why) {
  switch (HoldingOf(file)) {
    case Holding::Free:
      return Taking::InTheWay;
    case Holding::Held:
      return counts ? Taking::HeldElsewhere : Taking::NotMade;
    case Holding::Unknown:
      break;
  }
  why += ", and whether a game holds it cannot be told";
  return Taking::NotMade;
}

// What lies at a lock's path that could not be opened (`error`). Closed to this process
// (EACCES), it may be another game's; a socket, or a device node with no device behind it
// (ENXIO), no program opens through a path, so none holds a lock on it there.
Taking Unopened(const Place& place, int error, std::string& why) {
  why = std::strerror(error);
  struct stat file;
  if (fstatat(place.folder.Get(), place.name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) return Taking::NotMade;
  if (S_ISLNK(file.st_mode)) {
    why = "it is a link";
    return Taking::InTheWay;
  }
  const bool counts = Counts(file, place.info);
  if (!counts)
    why = "it is another user's";
  else if (error != EACCES && error != ENXIO)
    return Taking::NotMade;
  return Examined(file, counts, why);
}

// Opens the lock at its place, never through a link: a file made there (`made`), or a file or a
// folder found there, which two games lock all the same.
int Open(const Place& place, bool& made) {
  const int folder = place.folder.Get();
  int handle = openat(folder, place.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  made = handle >= 0;
  if (handle < 0 && errno == EEXIST) handle = openat(folder, place.name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (handle < 0 && errno == EISDIR)
    handle = openat(folder, place.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  return handle;
}

Taking Locked(int handle, std::string& why) {
  if (flock(handle, LOCK_EX | LOCK_NB) == 0) return Taking::Taken;
  const int error = errno;
  why = std::strerror(error);
  // Only another holder's lock means another game: a file system without locks holds none.
  return error == EWOULDBLOCK ? Taking::HeldElsewhere : Taking::NotMade;
}

// Opens and locks the lock at its place, removing nothing. `fd` is its descriptor once taken;
// `why` says why it was not.
Taking Take(const Place& place, int& fd, std::string& why) {
  if (place.error) {
    why = std::strerror(place.error);
    return Taking::NotMade;
  }
  bool made = false;
  Descriptor handle(Open(place, made));
  if (handle.Get() < 0) return Unopened(place, errno, why);
  struct stat file;
  if (fstat(handle.Get(), &file) != 0) {
    why = std::strerror(errno);
    return Taking::NotMade;
  }
  if (!Counts(file, place.info)) {
    why = "it is another user's";
    return Examined(file, false, why);
  }
  const Taking taking = Locked(handle.Get(), why);
  if (taking != Taking::Taken) return taking;
  // The player's games open a lock root's game made in the player's folder, and take their turn
  // on it; where it stays root's, they find it held all the same.
  if (made) GiveToFolderOwner(handle.Get(), place.info);
  fd = handle.HandOver();
  return taking;
}

// Games take turns on their data folder's own lock (`turns`) to make, examine and replace the
// saves' lock there, so that none removes what another has just made or taken. Another game
// holds it a moment only; a program that holds it longer is not waited for. `note` says why no
// turn was had.
bool TakeTurn(const Place& place, Descriptor& turns, std::string& note) {
  if (place.error) return false;
  turns.Reset(openat(place.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (int tries = 0;; ++tries) {
    if (turns.Get() >= 0 && flock(turns.Get(), LOCK_EX | LOCK_NB) == 0) return true;
    if (turns.Get() < 0 || errno != EWOULDBLOCK) {
      note = std::string(", and its folder cannot be locked: ") + std::strerror(errno);
      return false;
    }
    if (tries == 200) {
      note = ", and another program holds its folder locked";
      return false;
    }
    const timespec pause{0, 10000000};
    nanosleep(&pause, nullptr);
  }
}

bool Removed(const Place& place) {
  const int folder = place.folder.Get();
  if (unlinkat(folder, place.name.c_str(), 0) == 0 || errno == ENOENT) return true;
  return errno == EISDIR && unlinkat(folder, place.name.c_str(), AT_REMOVEDIR) == 0;
}

// The saves' lock, on the data folder's turn. On its turn a game replaces what is in the way
// with the lock file, in a folder of its own (root's game in any); without one it replaces
// nothing.
Taking TakeSaves(const std::string& path, int& fd, std::string& why) {
  const Place place(path);
  Descriptor turns;
  std::string note;
  const bool turn = TakeTurn(place, turns, note);
  Taking taking = Take(place, fd, why);
  if (taking == Taking::InTheWay && turn && (place.info.st_uid == geteuid() || geteuid() == 0) && Removed(place)) {
    taking = Take(place, fd, why);
  }
  if (taking != Taking::InTheWay) return taking;
  why += note;
  return Taking::NotMade;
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
    const Taking taking = Take(Place(path), sessionFd, why);
    if (taking == Taking::HeldElsewhere) return false;
    if (taking == Taking::Taken) break;
    notMade += (notMade.empty() ? "" : "; ") + path + ": " + why;
  }
  if (sessionFd < 0)
    Log("The lock that keeps a second game from starting cannot be made (" + notMade + "); the game starts without it.");

  const std::string saves = SavesPathOf(name);
  if (IsFileOf(saves, sessionFd)) return true;
  const AsDataFolderOwner owner;
  // A data folder that cannot be made holds no saves to keep.
  if (!MakeFolders(UserDataFolder(), 0777)) return true;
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
