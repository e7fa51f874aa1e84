#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace IO {

// A loose text file read line by line as a text-mode stream reads it: a line ends at a
// line feed, a carriage return right before it is dropped, and other carriage returns stay.
class StdioFile {
public:
  StdioFile() = default;
  ~StdioFile();
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  // Opens the file at a cp932 path for reading, found ignoring letter case.
  bool Open(const std::string& path);
  void Close();
  // False when no character is left.
  bool ReadString(std::string& line);
  std::uint64_t GetPosition() const;

private:
  std::FILE* stream = nullptr;
};

}  // namespace IO
