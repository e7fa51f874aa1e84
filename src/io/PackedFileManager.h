#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/PackedFile.h"
#include "util/Singleton.h"

namespace IO {

// The resource packs ("*.rpd") of the resource folder, each standing for the top-level
// resource folder it is named after. Exists only when the `pack` setting is not 0.
class PackedFileManager : public Utility::Singleton<PackedFileManager> {
public:
  PackedFileManager();
  ~PackedFileManager() override;

  // Closes the open packs and opens every pack in `folder` (cp932, ending in a separator).
  void Initialize(const std::string& folder);
  // The decoded data of the file at a full cp932 path below the resource folder, for
  // example the texture folder followed by "UI\\A.PNG" (key "texture/ui/a.png" in the
  // pack "texture"). False and `data` untouched when no pack holds it.
  bool Load(const std::string& path, std::vector<std::uint8_t>& data) const;
  // True when the first component of a path relative to the resource folder
  // ("Layout\\name.qzlay") names an open pack; the entry itself is not looked up.
  bool Exists(const std::string& path) const;

private:
  std::string folder;
  std::map<std::string, std::unique_ptr<PackedFile>> packs;
};

}  // namespace IO
