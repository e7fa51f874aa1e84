/*
 * Copies bytes from the owned buffer, clamping each read to what is left after the position.
 */
#include "io/MemoryFile.h"

#include <algorithm>
#include <cstring>

namespace IO {

std::size_t MemoryFile::Read(void* buffer, std::size_t count) {
  std::size_t n = std::min(count, Remaining());
  if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
  position += n;
  return n;
}

}  // namespace IO
