#include "graphics/ImageFile.h"

#include "io/LoosePath.h"
#include "io/PackedFileManager.h"

namespace Drawing {

bool ReadImageFile(const std::string& path, bool fromPacks, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // There is no fallback to loose files.
  if (fromPacks) {
    const IO::PackedFileManager* packs = IO::PackedFileManager::GetInstance();
    return packs && packs->Load(path, bytes);
  }
  return IO::ReadLooseFile(path, bytes);
}

}  // namespace Drawing
