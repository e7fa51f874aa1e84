/*
 * Builds a scrollbar from the object file's next record.
 */
#include "objects/ScrollbarLoader.h"

#include "controls/Scrollbar.h"
#include "objects/ObjectLoader.h"

namespace Objects {

std::unique_ptr<Object> ScrollbarLoader::Load(ObjectLoader& loader) {
  auto scrollbar = std::make_unique<Controls::Scrollbar>();
  IO::FileLoader& file = loader.file;
  // Fields come in this fixed order; the first failed read returns null, and the partly filled
  // scrollbar is freed with its unique_ptr.
  if (!file.ReadString(scrollbar->name) || !file.ReadString(scrollbar->imageFile) ||
      !file.ReadInt(scrollbar->vertical) || !file.ReadInt(scrollbar->minimum) || !file.ReadInt(scrollbar->maximum) ||
      !loader.ReadBoard(scrollbar->trackRect) || !loader.ReadBoard(scrollbar->thumbRect) ||
      !loader.ReadBoard(scrollbar->thumbPressedRect))
    return nullptr;
  scrollbar->Initialize();
  return scrollbar;
}

}  // namespace Objects
