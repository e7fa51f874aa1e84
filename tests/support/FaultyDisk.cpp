/*
 * Wraps SQLite's default file system in one named "faultydisk" that passes each call through to
 * it. Writes, truncations, opens, deletions and sleeps are first checked against one process-wide
 * State. Alongside are guards that cap file size, make a folder read-only or another user's sticky
 * folder, and run code on a thread without root's write override. The FaultyDisk constructor fills
 * the State's method tables and registers them as the default; Inject, KillAt, OnOpen and
 * OnLockWait then change what the wrappers do, and the destructor puts the system's file system
 * back. The folder guards change modes, owners and per-thread capabilities, then restore them at
 * destruction.
 */
#include "support/FaultyDisk.h"

#include <dirent.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "platform/window/Session.h"

namespace TestSupport {
namespace {

struct State {
  // The fault, budget, failure count and kill moment are atomic because writes can come from any
  // connection's thread while the test changes them.
  std::atomic<FaultyDisk::Fault> fault{FaultyDisk::Fault::None};
  std::atomic<std::int64_t> budget{0};
  std::atomic<int> failures{0};
  std::atomic<FaultyDisk::Kill> kill{FaultyDisk::Kill::None};
  std::function<void(const std::string&)> opened;
  std::function<void(int)> lockWait;
  // This is the file system that was the default when the object was made; every wrapper passes
  // through to it.
  sqlite3_vfs* system = nullptr;
  sqlite3_vfs vfs{};
  sqlite3_io_methods methods{};
};

// Sets or clears one of root's capabilities for the calling thread only; false when the
// thread does not hold it.
bool SetCapability(unsigned capability, bool on) {
  // Only data[0] is read and changed, so only capabilities numbered below 32 can be handled here.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned bit = 1u << capability;
  // A capability outside the permitted set cannot be raised again, so it is reported as not held.
  if (!(data[0].permitted & bit)) return false;
  // Only the effective set changes, and permitted keeps the bit, so the capability can be switched
  // back on later.
  data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
  return syscall(SYS_capset, &header, data) == 0;
}

// The capability that lets root write where a file's mode forbids it.
bool SetDacOverride(bool on) { return SetCapability(CAP_DAC_OVERRIDE, on); }

// Gives every entry of the folder (links themselves, not what they name) to the owner.
void OwnEntries(const std::string& folder, unsigned owner, unsigned group) {
  DIR* entries = opendir(folder.c_str());
  if (!entries) return;
  while (dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    // lchown changes a link itself, not its target. The loop stops at the first entry that cannot
    // be given away.
    if (name != "." && name != ".." && lchown((folder + "/" + name).c_str(), owner, group) != 0) break;
  }
  closedir(entries);
}

// Takes the capability from the calling thread for good: access() checks with what a
// root thread may take back, not with what it uses. True when the thread is without it.
bool DropDacOverrideForGood() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned bit = 1u << CAP_DAC_OVERRIDE;
  // A thread that is not permitted the capability is already without it, which counts as success.
  if (!(data[0].permitted & bit)) return true;
  data[0].effective &= ~bit;
  // Clearing permitted and inheritable as well means the thread cannot take the capability back.
  data[0].permitted &= ~bit;
  data[0].inheritable &= ~bit;
  return syscall(SYS_capset, &header, data) == 0;
}

State& Disk() {
  // There is one State per process, so only one FaultyDisk can be in use at a time.
  static State state;
  return state;
}

// The system's file follows our header; our methods pass each call on to it.
struct File {
  // `base` comes first so a sqlite3_file pointer can be cast to a File pointer. The system's own
  // file is laid out right after the header, inside the same allocation (see szOsFile).
  sqlite3_file base;
  bool database;
};

void KillIf(FaultyDisk::Kill moment) {
  // SIGKILL cannot be caught, so nothing is flushed or tidied away, just as with `kill -9`.
  if (Disk().kill == moment) raise(SIGKILL);
}

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(file) + 1); }

// The result a write of `bytes` gets from the disk as it is now.
int WriteFault(std::int64_t bytes) {
  State& disk = Disk();
  int result = SQLITE_OK;
  switch (disk.fault.load()) {
    case FaultyDisk::Fault::None: return SQLITE_OK;
    case FaultyDisk::Fault::Full:
      // fetch_sub returns the old budget. With a budget of 100, a 60-byte write passes and leaves
      // 40; the next 60-byte write fails.
      if (disk.budget.fetch_sub(bytes) >= bytes) return SQLITE_OK;
      // After the budget is spent it is reset to 0, so every later write fails too.
      disk.budget = 0;
      result = SQLITE_FULL;
      break;
    case FaultyDisk::Fault::ReadOnly: result = SQLITE_READONLY; break;
    case FaultyDisk::Fault::IoError: result = SQLITE_IOERR_WRITE; break;
  }
  // Every failing case counts here; None returns before it.
  ++disk.failures;
  return result;
}

int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  // The kill check comes before the fault check, and journal writes never trigger it.
  if (reinterpret_cast<File*>(file)->database) KillIf(FaultyDisk::Kill::BeforeCommit);
  if (int fault = WriteFault(amount); fault != SQLITE_OK) return fault;
  return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  // Shrinking a file still passes under Full; under the other two faults, WriteFault(0) returns
  // their error and counts it.
  if (Disk().fault == FaultyDisk::Fault::ReadOnly || Disk().fault == FaultyDisk::Fault::IoError)
    return WriteFault(0);
  return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* held) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), held);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
  return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  State& disk = Disk();
  // A file without write permission: the system's file system opens it read-only.
  if (disk.fault == FaultyDisk::Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  // SQLite closes a file only when pMethods is set, so our table is installed only when the
  // system's open set its own.
  file->pMethods = nullptr;
  const int result = disk.system->xOpen(disk.system, name, Real(file), flags, outFlags);
  if (result == SQLITE_OK && Real(file)->pMethods) file->pMethods = &disk.methods;
  // The flag comes from the possibly rewritten flags and decides whether Write may kill.
  reinterpret_cast<File*>(file)->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  // If the hook opens a database itself, this per-thread flag keeps the hook from being called
  // again for it.
  static thread_local bool inHook = false;
  if (result == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && name && disk.opened && !inHook) {
    inHook = true;
    disk.opened(name);
    inHook = false;
  }
  return result;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  const int result = Disk().system->xDelete(Disk().system, name, syncFolder);
  // The journal is deleted first, so the kill comes once the commit is complete.
  if (std::string(name).ends_with("-journal")) KillIf(FaultyDisk::Kill::AfterCommit);
  return result;
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
  return Disk().system->xAccess(Disk().system, name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return Disk().system->xFullPathname(Disk().system, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) { return Disk().system->xRandomness(Disk().system, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) {
  if (!Disk().lockWait) return Disk().system->xSleep(Disk().system, microseconds);
  // The hook replaces the sleep; 1000 microseconds reach it as 1 millisecond. SQLite is told the
  // full time passed.
  Disk().lockWait(microseconds / 1000);
  return microseconds;
}
int CurrentTime(sqlite3_vfs*, double* now) { return Disk().system->xCurrentTime(Disk().system, now); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return Disk().system->xGetLastError(Disk().system, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
  return Disk().system->xCurrentTimeInt64(Disk().system, now);
}

}  // namespace

FaultyDisk::FaultyDisk() {
  State& disk = Disk();
  // Initializing first makes sure the system's default file system exists to be found.
  sqlite3_initialize();
  disk.system = sqlite3_vfs_find(nullptr);
  disk.methods = sqlite3_io_methods{};
  // Version 1 gives files no shared-memory methods.
  disk.methods.iVersion = 1;
  disk.methods.xClose = &Close;
  disk.methods.xRead = &Read;
  disk.methods.xWrite = &Write;
  disk.methods.xTruncate = &Truncate;
  disk.methods.xSync = &Sync;
  disk.methods.xFileSize = &FileSize;
  disk.methods.xLock = &Lock;
  disk.methods.xUnlock = &Unlock;
  disk.methods.xCheckReservedLock = &CheckReservedLock;
  disk.methods.xFileControl = &FileControl;
  disk.methods.xSectorSize = &SectorSize;
  disk.methods.xDeviceCharacteristics = &DeviceCharacteristics;
  disk.vfs = sqlite3_vfs{};
  disk.vfs.iVersion = 2;
  // Each file SQLite allocates holds our header plus the system's file behind it, which is where
  // Real points.
  disk.vfs.szOsFile = static_cast<int>(sizeof(File)) + disk.system->szOsFile;
  disk.vfs.mxPathname = disk.system->mxPathname;
  disk.vfs.zName = "faultydisk";
  disk.vfs.xOpen = &Open;
  disk.vfs.xDelete = &Delete;
  disk.vfs.xAccess = &Access;
  disk.vfs.xFullPathname = &FullPathname;
  disk.vfs.xRandomness = &Randomness;
  disk.vfs.xSleep = &Sleep;
  disk.vfs.xCurrentTime = &CurrentTime;
  disk.vfs.xGetLastError = &GetLastError;
  disk.vfs.xCurrentTimeInt64 = &CurrentTimeInt64;
  // The state is cleared before registering, so nothing left from an earlier object fails the
  // first write.
  Clear();
  // The second argument makes this file system SQLite's default.
  sqlite3_vfs_register(&disk.vfs, 1);
}

FaultyDisk::~FaultyDisk() {
  Clear();
  KillAt(Kill::None);
  Disk().opened = nullptr;
  Disk().lockWait = nullptr;
  sqlite3_vfs_unregister(&Disk().vfs);
  // The file system it stood over is the default again, whatever SQLite registered after it.
  sqlite3_vfs_register(Disk().system, 1);
}

void FaultyDisk::Inject(Fault fault, std::int64_t budget) {
  State& disk = Disk();
  // Budget and count are set before the fault, so a write that sees the new fault also sees its
  // budget.
  disk.budget = budget;
  disk.failures = 0;
  disk.fault = fault;
}

int FaultyDisk::Failures() const { return Disk().failures; }

void FaultyDisk::KillAt(Kill moment) { Disk().kill = moment; }

void FaultyDisk::OnOpen(std::function<void(const std::string& path)> hook) { Disk().opened = std::move(hook); }

void FaultyDisk::OnLockWait(std::function<void(int milliseconds)> hook) { Disk().lockWait = std::move(hook); }

void FaultyDisk::CountLockWaits(int& waits, std::function<void()> eachWait) {
  // SQLite's wait for another connection's lock sleeps a millisecond first, then longer.
  OnLockWait([&waits, eachWait = std::move(eachWait)](int milliseconds) {
    // Only the first, one-millisecond sleep of each wait is counted; the longer sleeps that follow
    // are not.
    if (milliseconds != 1) return;
    ++waits;
    if (eachWait) eachWait();
  });
}

FileSizeCap::FileSizeCap(std::uint64_t bytes) {
  // The signal would end the process; the failed write is what the test looks at.
  signalBefore = std::signal(SIGXFSZ, SIG_IGN);
  // The previous limit is saved so the destructor can restore it, hard limit included.
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit cap = before;
  cap.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &cap);
}

FileSizeCap::~FileSizeCap() {
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, signalBefore);
}

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : path(std::move(folder)) {
  struct stat info;
  // If stat fails, the default 0755 is what the destructor sets.
  if (stat(path.c_str(), &info) == 0) modeBefore = info.st_mode & 07777;
  chmod(path.c_str(), 0555);
  // Only the effective bit is dropped, so the destructor can raise it again on the same thread.
  overrideDropped = SetDacOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // The capability is restored before chmod, the reverse of the constructor's order.
  if (overrideDropped) SetDacOverride(true);
  chmod(path.c_str(), modeBefore);
}

OthersStickyFolder::OthersStickyFolder(std::string folder) : path(std::move(folder)) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return;
  modeBefore = info.st_mode & 07777;
  ownerBefore = info.st_uid;
  groupBefore = info.st_gid;
  // The entries are given away before the folder itself, while this process still owns the folder.
  OwnEntries(path, kOther, kOther);
  // If this fails, `taken` stays false and the destructor still tries to restore owners and mode.
  if (chown(path.c_str(), kOther, kOther) != 0 || chmod(path.c_str(), 01777) != 0) return;
  taken = SetCapability(CAP_FOWNER, false);
}

OthersStickyFolder::~OthersStickyFolder() {
  if (taken) SetCapability(CAP_FOWNER, true);
  OwnEntries(path, ownerBefore, groupBefore);
  // The mode is restored only once the owner is back.
  if (chown(path.c_str(), ownerBefore, groupBefore) != 0) return;
  chmod(path.c_str(), modeBefore);
}

bool RunWithoutWriteOverride(const std::function<void()>& run) {
  bool dropped = false;
  // Capabilities belong to each thread, so the calling thread keeps its override. join makes the
  // captured references and `dropped` safe to use.
  std::thread([&] {
    dropped = DropDacOverrideForGood();
    if (dropped) run();
    // EndThread is called on every path, whether or not `run` ran.
    Platform::Session::EndThread();
  }).join();
  return dropped;
}

}  // namespace TestSupport
