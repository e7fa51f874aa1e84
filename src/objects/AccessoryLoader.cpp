/*
 * Reads an accessory from an object file in this field order: name, image file, offset, board and
 * animation list. If any field fails to read, the whole accessory is dropped.
 */
#include "objects/AccessoryLoader.h"

#include "controls/Accessory.h"
#include "objects/ObjectLoader.h"

namespace Objects {

std::unique_ptr<Object> AccessoryLoader::Load(ObjectLoader& loader) {
  auto accessory = std::make_unique<Controls::Accessory>();
  IO::FileLoader& file = loader.file;
  if (!file.ReadString(accessory->name) || !file.ReadString(accessory->imageFile) ||
      !loader.ReadOffset(*accessory) || !loader.ReadBoard(accessory->sourceRect) ||
      !loader.ReadAnimationList(accessory->children))
    return nullptr;
  accessory->Initialize();
  return accessory;
}

}  // namespace Objects
