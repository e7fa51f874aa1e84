#pragma once
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

namespace TestSupport {

// An SQLite file system over the system's own that fails writes on request, as a disk
// that fills up, a file that cannot be written or a failing device would. While the
// object lives it is SQLite's default, so every database opened meanwhile goes through
// it; one at a time.
class FaultyDisk {
public:
  enum class Fault {
    None,
    Full,      // SQLITE_FULL ("database or disk is full") once the byte budget is spent
    ReadOnly,  // SQLITE_READONLY; databases opened meanwhile open read-only, as a file without write permission
    IoError,   // SQLITE_IOERR ("disk I/O error")
  };

  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // Writes fail from the next one on; for Full, once `budget` more bytes were written.
  void Inject(Fault fault, std::int64_t budget = 0);
  // Writes pass again.
  void Clear() { Inject(Fault::None); }
  // How many writes failed since the last Inject.
  int Failures() const;

  // The moments of a commit at which KillAt ends the process.
  enum class Kill {
    None,
    BeforeCommit,  // the first write into a database file itself: its journal is written, the commit not done
    AfterCommit,   // the deletion of a journal: the commit is done
  };
  // From now on the process ends at that moment, as `kill -9` would end it; for a child
  // process of the test.
  void KillAt(Kill moment);

  // Calls `hook` with the path of each database file SQLite opens, once it is open and
  // before SQLite reads it; not for the files the hook opens itself.
  void OnOpen(std::function<void(const std::string& path)> hook);
  // From now on a wait for another connection's lock to pass takes no time: each step of it
  // calls `hook` with the milliseconds it would have slept, so that a test holds a lock for
  // as long as the waiting connection would wait, whatever the machine's speed.
  void OnLockWait(std::function<void(int milliseconds)> hook);
  // As OnLockWait, adding one to `waits` for each wait, however many steps it takes, and
  // calling `eachWait`, when given, as each begins (another program may let go there).
  void CountLockWaits(int& waits, std::function<void()> eachWait = nullptr);
};

// Files written without SQLite cannot grow past `bytes` while the object lives: their
// writes fail with EFBIG ("File too large"), as on a disk that is full.
class FileSizeCap {
public:
  explicit FileSizeCap(std::uint64_t bytes);
  ~FileSizeCap();
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
  rlimit before{};
  void (*signalBefore)(int) = SIG_DFL;
};

// A folder that cannot be written while the object lives, as one on a read-only file
// system or of another user: its mode allows no writing, and the calling thread (the
// engine's main one) loses root's power to write past that. Creating, replacing and
// removing its files fail with EACCES ("Permission denied").
class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(std::string path);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
  std::string path;
  unsigned modeBefore = 0755;
  bool overrideDropped = false;
};

// A folder of another user into which anyone may put files but from which only their owner
// takes them (mode 1777, as /tmp), while the object lives: the folder and the files in it
// are made another user's, and the calling thread loses root's power to move or remove them
// past that. The files put in meanwhile can be moved and removed; the others fail with EPERM
// ("Operation not permitted"). Taken() is false when the power could not be taken (the
// test does not run as root).
class OthersStickyFolder {
public:
  explicit OthersStickyFolder(std::string path);
  ~OthersStickyFolder();
  OthersStickyFolder(const OthersStickyFolder&) = delete;
  OthersStickyFolder& operator=(const OthersStickyFolder&) = delete;

  bool Taken() const { return taken; }

private:
  static constexpr unsigned kOther = 4242;
  std::string path;
  unsigned modeBefore = 0755;
  unsigned ownerBefore = 0, groupBefore = 0;
  bool taken = false;
};

// Runs `run` on a thread of its own that has lost root's power to write past a file's
// mode for good, as a player's process never had it, and returns once the thread has
// ended. Unlike ReadOnlyFolder, the system's own check of what may be written (access)
// refuses too. False, without running, when the power could not be taken away.
bool RunWithoutWriteOverride(const std::function<void()>& run);

}  // namespace TestSupport
