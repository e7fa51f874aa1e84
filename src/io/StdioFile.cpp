/*
 * Opens a loose file through OpenLooseFile as a binary stdio stream and splits it into lines
 * itself, so a CRLF ending loses only its carriage return.
 */
#include "io/StdioFile.h"

#include <unistd.h>

#include "io/LoosePath.h"

namespace IO {

StdioFile::~StdioFile() { Close(); }

bool StdioFile::Open(const std::string& path) {
  Close();
  int fd = OpenLooseFile(path);
  if (fd < 0) return false;
  stream = fdopen(fd, "rb");
  // fdopen failed, so no stream owns the descriptor, and it is closed here.
  if (!stream) close(fd);
  return stream != nullptr;
}

void StdioFile::Close() {
  if (stream) std::fclose(stream);
  stream = nullptr;
}

bool StdioFile::ReadString(std::string& line) {
  if (!stream) return false;
  std::string read;
  int c = std::getc(stream);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(stream)) read.push_back(static_cast<char>(c));
  // Only a carriage return directly before a line feed is dropped; one at the very end of the file
  // stays in the line.
  if (c == '\n' && !read.empty() && read.back() == '\r') read.pop_back();
  line = std::move(read);
  return true;
}

std::uint64_t StdioFile::GetPosition() const {
  if (!stream) return 0;
  off_t position = ftello(stream);
  return position < 0 ? 0 : static_cast<std::uint64_t>(position);
}

}  // namespace IO
