/*
 * Reads the place settings: a font, a text position and three object names, each from its own
 * element in this order.
 */
#include "settings/PlaceSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void PlaceSetting::serialize(Reader& archive, unsigned int) {
  Read(archive, "Font", font);
  Read(archive, "TextPosition", textPosition);
  ReadText(archive, "Object05", object05);
  ReadText(archive, "Object10", object10);
  ReadText(archive, "Object15", object15);
}

}  // namespace Setting
