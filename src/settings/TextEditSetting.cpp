/*
 * Reads the text-edit record: its font, the texture file name, then the BaseUV point and the
 * BaseSize size, in that order.
 */
#include "settings/TextEditSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void TextEditSetting::serialize(Reader& archive, unsigned int) {
  Read(archive, "Font", font);
  ReadText(archive, "TextureFile", textureFile);
  Read(archive, "BaseUV", baseUV);
  Read(archive, "BaseSize", baseSize);
}

}  // namespace Setting
