/*
 * Reads the skinship record's object name and then its two sound names, in the order the file
 * holds them.
 */
#include "settings/SkinshipSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void SkinshipSetting::serialize(Reader& archive, unsigned int) {
  ReadText(archive, "Object", object);
  ReadText(archive, "StartSe", startSe);
  ReadText(archive, "ClickSe", clickSe);
}

}  // namespace Setting
