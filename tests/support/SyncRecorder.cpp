/*
 * Defines fsync in the test program so the program's calls land here; each call is noted, then
 * passed to the next fsync that dlsym finds. The list of notes sits behind a process-wide mutex
 * and exists only while a SyncRecorder does, so calls outside that lifetime pass through
 * unrecorded.
 */
#include "support/SyncRecorder.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace TestSupport {
namespace {

std::mutex& RecordMutex() {
  static std::mutex mutex;
  return mutex;
}

// Null while no recorder lives.
std::unique_ptr<std::vector<SyncRecorder::Sync>>& Record() {
  static std::unique_ptr<std::vector<SyncRecorder::Sync>> record;
  return record;
}

void Note(int fd) {
  std::lock_guard<std::mutex> lock(RecordMutex());
  if (!Record()) return;
  SyncRecorder::Sync sync;
  char path[4096];
  // readlink adds no terminator, so the path is built from the returned length. A failed readlink
  // leaves the path empty.
  const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  if (length > 0) sync.path.assign(path, static_cast<std::size_t>(length));
  struct stat info {};
  // If fstat fails, size stays 0 and folder stays false.
  if (fstat(fd, &info) == 0) {
    sync.size = info.st_size;
    sync.folder = S_ISDIR(info.st_mode);
  }
  Record()->push_back(sync);
}

}  // namespace

SyncRecorder::SyncRecorder() {
  std::lock_guard<std::mutex> lock(RecordMutex());
  Record() = std::make_unique<std::vector<Sync>>();
}

SyncRecorder::~SyncRecorder() {
  std::lock_guard<std::mutex> lock(RecordMutex());
  Record().reset();
}

std::vector<SyncRecorder::Sync> SyncRecorder::Syncs() const {
  std::lock_guard<std::mutex> lock(RecordMutex());
  // The list is copied under the lock, so a concurrent fsync cannot change it while it is read.
  return Record() ? *Record() : std::vector<Sync>{};
}

}  // namespace TestSupport

// The program's fsync: noted, then the system's.
extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  // The next fsync is looked up once. If none is found, every call is still noted and then returns
  // -1.
  static const Fsync system = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  TestSupport::Note(fd);
  return system ? system(fd) : -1;
}
