#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace IO {

// A file replaced whole or not at all: the new bytes go to a file of a unique name
// beside it (the name followed by "." and six characters) and are flushed to disk;
// Commit gives them the file's name and flushes the folder. Uncommitted bytes are
// removed with the object.
class PendingFile {
public:
  explicit PendingFile(std::string utf8Path);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  bool Write(const std::vector<std::uint8_t>& bytes);
  bool Commit();
  bool IsWritten() const { return !temporary.empty(); }

  // Whether a file name is one of these unique names, left by an interrupted write, and
  // the name of the file it was to replace.
  static bool IsLeftOver(const std::string& fileName, std::string& replaced);

private:
  void Discard();

  std::string path;
  std::string temporary;
};

// Flushes a folder's entries (a rename or removal in it) to disk.
void SyncFolder(const std::string& utf8Folder);

}  // namespace IO
