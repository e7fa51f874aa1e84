/*
 * Reads the one font element of the select settings.
 */
#include "settings/SelectSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void SelectSetting::serialize(Reader& archive, unsigned int) { Read(archive, "Font", font); }

}  // namespace Setting
