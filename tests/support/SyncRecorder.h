#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// The calls of fsync the program makes while the object lives, each with the file it
// flushed and that file's size then: a write that must reach the disk before a rename
// shows here, which no file's content can tell. The test program's own fsync passes every
// call on to the system's. One at a time.
class SyncRecorder {
public:
  struct Sync {
    std::string path;  // as /proc names the descriptor's file
    std::int64_t size = 0;
    bool folder = false;
  };

  SyncRecorder();
  ~SyncRecorder();
  SyncRecorder(const SyncRecorder&) = delete;
  SyncRecorder& operator=(const SyncRecorder&) = delete;

  std::vector<Sync> Syncs() const;
};

}  // namespace TestSupport
