#pragma once
#include <cstdint>
#include <vector>

namespace IO {

// A read-only file over bytes it owns, with a read position.
class MemoryFile {
public:
  explicit MemoryFile(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}

  // Copies up to `count` bytes from the position on; returns how many were copied.
  std::size_t Read(void* buffer, std::size_t count);
  void Seek(std::size_t offset) { position = offset < bytes.size() ? offset : bytes.size(); }
  std::size_t GetPosition() const { return position; }
  std::size_t GetLength() const { return bytes.size(); }
  std::size_t Remaining() const { return bytes.size() - position; }

private:
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
};

}  // namespace IO
