#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/MemoryFile.h"

namespace IO {

// Reads the binary content files (layouts, objects): 32-bit little-endian integers and
// strings stored as a byte count and UTF-8 bytes. Whether a file comes from the packs or
// from the loose folders follows the `pack` setting.
class FileLoader {
public:
  FileLoader();
  ~FileLoader();
  FileLoader(const FileLoader&) = delete;
  FileLoader& operator=(const FileLoader&) = delete;

  // The whole file at a full cp932 path (a folder of IO::FileManager followed by a name
  // that may use backslashes): from the packs when the `pack` setting is not 0, else the
  // loose file, found ignoring letter case. False and `bytes` untouched when there is none.
  static bool LoadBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

  // An empty path returns false and keeps the open file; otherwise the open file is
  // closed first and false means nothing is open.
  bool Open(const std::string& path);
  void Close();
  // Each read returns false on a short read and then leaves its output untouched.
  bool ReadInt(std::int32_t& value);
  bool ReadIntPair(std::pair<std::int32_t, std::int32_t>& value);
  // A count of 0 or less stands for an absent string: true, `text` unchanged.
  bool ReadString(std::string& text);
  // The count of a list whose entries take at least `bytesEach` bytes each: a count of 0
  // or less reads as 0; a count that the bytes left could not hold fails.
  bool ReadCount(std::int32_t& count, std::size_t bytesEach);
  // Raw bytes from the open file for formats of the caller's own; returns the count read.
  std::size_t Read(void* buffer, std::size_t count);

private:
  std::unique_ptr<MemoryFile> file;
};

}  // namespace IO
