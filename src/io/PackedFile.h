#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace IO {

// One open resource pack: its index in memory and its file kept open for reading.
class PackedFile {
public:
  // One entry of the index.
  struct FileElement {
    // Reads the entry at `cursor` of the decoded index and moves the cursor past it;
    // false when the entry does not lie wholly inside the index.
    bool Read(const std::vector<std::uint8_t>& index, std::size_t& cursor);
    std::uint64_t Offset() const { return (std::uint64_t{offsetHigh} << 32) | offsetLow; }

    std::string name;
    std::uint32_t size = 0;
    std::uint32_t offsetLow = 0;
    std::uint32_t offsetHigh = 0;
  };

  PackedFile() = default;
  ~PackedFile();
  PackedFile(const PackedFile&) = delete;
  PackedFile& operator=(const PackedFile&) = delete;

  // Opens the pack at a file system path and reads its index. False only when the file
  // cannot be opened; a malformed index leaves the pack without the entries it spoils.
  bool Open(const std::string& fileName);
  // The decoded data of the entry named `key`; false and `data` untouched when absent.
  bool Read(const std::string& key, std::vector<std::uint8_t>& data) const;
  void Close();

private:
  void ReadIndex(std::uint64_t fileSize);
  void Report(const std::string& problem) const;

  int handle = -1;
  std::string fileName;
  std::map<std::string, FileElement> index;
};

}  // namespace IO
