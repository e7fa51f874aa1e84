#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "io/MemStdioFile.h"
#include "io/StdioFile.h"

namespace IO {

// Reads a text file line by line either from the loose folders or from the packs; the
// caller chooses (the scenario scripts come from the packs only when `pack` is 2).
class StdioFileMediator {
public:
  static constexpr int kNone = 0;
  static constexpr int kDisk = 1;
  static constexpr int kPack = 2;

  StdioFileMediator() = default;
  ~StdioFileMediator();
  StdioFileMediator(const StdioFileMediator&) = delete;
  StdioFileMediator& operator=(const StdioFileMediator&) = delete;

  // Mode 2 opens the pack entry at a full cp932 path; any other mode the loose file.
  bool Open(int openMode, const std::string& path);
  bool ReadString(std::string& line);
  std::uint64_t GetPosition() const;
  void Close();

  int mode = kNone;

private:
  std::unique_ptr<StdioFile> diskFile;
  std::unique_ptr<MemStdioFile> packFile;
};

}  // namespace IO
