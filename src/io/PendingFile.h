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

// A file taken out of its place for a while: moved beside it under its name followed by
// ".before" (a name IsLeftOver knows, so that one a kill left is found as a left-over),
// and put back with the object unless dropped.
class FileSetAside {
public:
  explicit FileSetAside(std::string utf8Path);
  ~FileSetAside();
  FileSetAside(const FileSetAside&) = delete;
  FileSetAside& operator=(const FileSetAside&) = delete;

  // Moves the file out of its place, flushed to disk; true also when there is none, false
  // with errno telling why when it cannot be moved.
  bool SetAside();
  // Removes the file set aside for good.
  void Drop();

  // The name the file of the path is set aside under.
  static std::string AsideName(const std::string& utf8Path) { return utf8Path + ".before"; }
  // Puts back the file of the path that a kill left set aside, unless another took its
  // place since; false when it stays aside.
  static bool PutBack(const std::string& utf8Path);

private:
  std::string path;
  bool setAside = false;
};

// Writes the bytes to a new file of a unique name beside the path (the path followed by
// "." and six characters) and flushes it to disk; its name, or empty, with errno telling
// why, when it cannot be written (nothing is left then).
std::string WriteBeside(const std::string& utf8Path, const std::vector<std::uint8_t>& bytes);
// Flushes the entries of the folder holding the path (a rename or removal in it) to disk.
void SyncFolderOf(const std::string& utf8Path);

}  // namespace IO
