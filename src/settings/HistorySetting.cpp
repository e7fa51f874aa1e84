/*
 * Reads the history fonts, the name font before the word font, as the file orders them.
 */
#include "settings/HistorySetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void HistorySetting::serialize(Reader& archive, unsigned int) {
  Read(archive, "NameFont", nameFont);
  Read(archive, "WordFont", wordFont);
}

}  // namespace Setting
