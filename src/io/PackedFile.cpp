/*
 * Opens a resource pack and serves its entries. Open checks for a regular file. ReadIndex then
 * reads a 32-bit little-endian index size and that many bytes after it, decodes them with
 * InvertBytes, and parses a count followed by entries (name length, name, size, offset low, offset
 * high) into the map keyed by name. Read later looks up a key, reads the entry's bytes from the
 * handle kept open and inverts them the same way. Problems are logged through Report with the
 * pack's name.
 */
#include "io/PackedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "debug/DebugManager.h"
#include "io/ByteInversion.h"
#include "util/TextUtility.h"

namespace IO {
namespace {

// Independent of host byte order. Example: 01 02 00 00 gives 0x201, which is 513.
std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

// Reads up to `count` bytes at `offset`; returns how many were read.
std::size_t ReadAt(int handle, std::uint8_t* buffer, std::size_t count, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < count) {
    // pread at absolute offsets leaves the file position alone. EINTR retries, and an error or end
    // of file returns a short count.
    ssize_t n = pread(handle, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

bool PackedFile::FileElement::Read(const std::vector<std::uint8_t>& index, std::size_t& cursor) {
  // Subtracting from the size keeps cursor + 4 from overflowing. An entry whose name length is 3
  // needs 4 + 3 + 12 = 19 bytes and moves the cursor by 16 + 3.
  if (index.size() - cursor < 4) return false;
  std::uint32_t length = LittleEndian32(&index[cursor]);
  if (index.size() - cursor - 4 < std::uint64_t{length} + 12) return false;
  const char* text = reinterpret_cast<const char*>(&index[cursor + 4]);
  // The name stops at its first NUL within `length`.
  name.assign(text, strnlen(text, length));
  const std::uint8_t* numbers = &index[cursor + 4 + length];
  size = LittleEndian32(numbers);
  offsetLow = LittleEndian32(numbers + 4);
  offsetHigh = LittleEndian32(numbers + 8);
  cursor += 16 + std::size_t{length};
  return true;
}

PackedFile::~PackedFile() { Close(); }

bool PackedFile::Open(const std::string& path) {
  // Reopening drops the earlier handle and index.
  Close();
  // A pipe or a device under a pack's name is not waited on.
  handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) return false;
  // When the path has no '/', rfind's npos + 1 wraps to 0 and the whole path is kept.
  fileName = Utility::FromUtf8(path.substr(path.rfind('/') + 1));
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
    Report("it is not a regular file");
    Close();
    return false;
  }
  // Open succeeds even when the index yields no entries.
  ReadIndex(static_cast<std::uint64_t>(info.st_size));
  return true;
}

void PackedFile::ReadIndex(std::uint64_t fileSize) {
  std::uint8_t sizeBytes[4];
  if (ReadAt(handle, sizeBytes, 4, 0) < 4) return Report("it is too short for an index");
  std::uint32_t indexSize = LittleEndian32(sizeBytes);
  // The index must fit after its 4-byte size field. For example, a 100-byte file allows at most
  // 96.
  if (std::uint64_t{indexSize} > fileSize - 4)
    return Report("its index of " + std::to_string(indexSize) + " bytes does not fit the file");
  std::vector<std::uint8_t> buffer(indexSize);
  if (ReadAt(handle, buffer.data(), indexSize, 4) < indexSize) return Report("its index cannot be read");
  InvertBytes(buffer.data(), indexSize);
  // A decoded index shorter than 4 bytes holds no count, so the pack has no entries.
  if (indexSize < 4) return;
  std::uint32_t count = LittleEndian32(buffer.data());
  std::size_t cursor = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    FileElement element;
    // A cut-off entry stops parsing; the entries before it stay.
    if (!element.Read(buffer, cursor)) return;
    // Written so that offset plus size cannot overflow. Such an entry is skipped and parsing goes
    // on.
    if (element.Offset() > fileSize || element.size > fileSize - element.Offset()) {
      Report("the entry " + element.name + " lies past the end of the file");
      continue;
    }
    // With duplicate names, emplace keeps the first entry.
    index.emplace(element.name, std::move(element));
  }
}

void PackedFile::Report(const std::string& problem) const {
  Debug::DebugManager::Log("Resource pack " + fileName + ": " + problem + "; it is left out.");
}

bool PackedFile::Read(const std::string& key, std::vector<std::uint8_t>& data) const {
  auto found = index.find(key);
  if (handle < 0 || found == index.end()) return false;
  const FileElement& element = found->second;
  // Bytes that cannot be read stay zero and so come out as 0xFF.
  std::vector<std::uint8_t> buffer(element.size);
  ReadAt(handle, buffer.data(), buffer.size(), element.Offset());
  InvertBytes(buffer.data(), element.size);
  data = std::move(buffer);
  return true;
}

void PackedFile::Close() {
  if (handle >= 0) close(handle);
  handle = -1;
  // Clearing the index makes Read fail after Close.
  index.clear();
}

}  // namespace IO
