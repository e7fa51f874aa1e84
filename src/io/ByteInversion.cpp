/*
 * Complements every byte of a buffer or of a whole file, so that applying it twice gives back the
 * original bytes.
 */
#include "io/ByteInversion.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "io/LoosePath.h"
#include "util/TextUtility.h"

namespace IO {

void InvertBytes(void* buffer, std::uint32_t length) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  // Whole 8-byte words are complemented first; for length 13 that is one word, then the loop below
  // handles bytes 8 to 12 one at a time.
  std::uint32_t blocks = length / 8;
  for (std::uint32_t i = 0; i < blocks; ++i) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i * 8, 8);
    word = ~word;
    std::memcpy(bytes + i * 8, &word, 8);
  }
  for (std::uint32_t i = blocks * 8; i < length; ++i) bytes[i] = static_cast<unsigned char>(~bytes[i]);
}

void InvertFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // A file that cannot be read is never opened for writing, so it stays as it was.
  if (!ReadLooseFile(path, bytes)) return;
  InvertBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  std::ofstream out(ResolveLooseFile(path), std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace IO
