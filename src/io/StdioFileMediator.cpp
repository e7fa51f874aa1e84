/*
 * Passes each read to the one reader Open made: a pack reader in mode 2, a loose-file reader
 * otherwise. Close drops both readers and returns to mode 0.
 */
#include "io/StdioFileMediator.h"

namespace IO {

StdioFileMediator::~StdioFileMediator() { Close(); }

bool StdioFileMediator::Open(int openMode, const std::string& path) {
  Close();
  mode = openMode;
  if (mode == kPack) {
    packFile = std::make_unique<MemStdioFile>();
    return packFile->Open(path);
  }
  diskFile = std::make_unique<StdioFile>();
  return diskFile->Open(path);
}

bool StdioFileMediator::ReadString(std::string& line) {
  // Before any Open, or after Close, there is no reader, so reading fails.
  if (mode == kNone) return false;
  return mode == kPack ? packFile->ReadString(line) : diskFile->ReadString(line);
}

std::uint64_t StdioFileMediator::GetPosition() const {
  if (mode == kNone) return 0;
  return mode == kPack ? packFile->GetPosition() : diskFile->GetPosition();
}

void StdioFileMediator::Close() {
  diskFile.reset();
  packFile.reset();
  mode = kNone;
}

}  // namespace IO
