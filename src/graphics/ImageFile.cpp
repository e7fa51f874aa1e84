#include "graphics/ImageFile.h"

#include <fstream>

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
  std::string file = IO::ResolveLooseFile(path);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

}  // namespace Drawing
