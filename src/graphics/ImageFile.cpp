#include "graphics/ImageFile.h"

#include <fstream>
#include <iterator>

#include "io/LoosePath.h"

namespace Drawing {

bool ReadImageFile(const std::string& path, bool fromPacks, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // The resource packs answer here once they exist; there is no fallback to loose files.
  if (fromPacks) return false;
  std::string file = IO::ResolveLooseFile(path);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace Drawing
