#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "io/MemoryFile.h"

namespace IO {

// A text file read line by line from a pack entry held in memory.
class MemStdioFile {
public:
  MemStdioFile() = default;
  ~MemStdioFile();
  MemStdioFile(const MemStdioFile&) = delete;
  MemStdioFile& operator=(const MemStdioFile&) = delete;

  // Takes the entry at a full cp932 path from the packs; false when there is none.
  bool Open(const std::string& path);
  void Close();
  // False when fewer than two bytes are left. A line ends after a line feed; line feeds
  // and then carriage returns at its end are removed.
  bool ReadString(std::string& line);
  std::uint64_t GetPosition() const { return memory ? memory->GetPosition() : 0; }

  // -1 while closed, 0 while open.
  int state = -1;

private:
  std::string ReadLine();

  std::unique_ptr<MemoryFile> memory;
};

}  // namespace IO
