/*
 * Serves a pack entry as a text file. Open copies the entry's bytes from PackedFileManager into a
 * MemoryFile, and ReadString hands out one line per call until fewer than two bytes remain.
 * `state` guards each read.
 */
#include "io/MemStdioFile.h"

#include <cstring>
#include <vector>

#include "io/PackedFileManager.h"

namespace IO {
namespace {

// Example: length 10 at position 9 gives 10 >= 10, so a last single byte is never returned as a
// line.
bool FewerThanTwoLeft(const MemoryFile& file) { return file.GetPosition() + 1 >= file.GetLength(); }

}  // namespace

MemStdioFile::~MemStdioFile() { Close(); }

bool MemStdioFile::Open(const std::string& path) {
  const PackedFileManager* packs = PackedFileManager::GetInstance();
  std::vector<std::uint8_t> bytes;
  // A failed load leaves any entry opened before in place, and `state` unchanged.
  if (!packs || !packs->Load(path, bytes)) return false;
  memory = std::make_unique<MemoryFile>(std::move(bytes));
  state = 0;
  return true;
}

void MemStdioFile::Close() {
  if (state == -1) return;
  memory.reset();
  state = -1;
}

bool MemStdioFile::ReadString(std::string& line) {
  if (state == -1 || FewerThanTwoLeft(*memory)) return false;
  line = ReadLine();
  return true;
}

std::string MemStdioFile::ReadLine() {
  if (state == -1 || FewerThanTwoLeft(*memory)) return std::string();
  std::size_t start = memory->GetPosition();
  char c = 0;
  while (memory->Read(&c, 1) == 1 && c != '\n') {
  }
  std::size_t end = memory->GetPosition();
  memory->Seek(start);
  std::string line(end - start, '\0');
  memory->Read(line.data(), line.size());
  // Cuts the line at its first NUL byte. Example: "ab\r\n" reads 4 bytes, loses "\n" then "\r",
  // and gives "ab".
  line.resize(std::strlen(line.c_str()));
  while (!line.empty() && line.back() == '\n') line.pop_back();
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace IO
