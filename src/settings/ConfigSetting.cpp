/*
 * Reads the explanation font and then the character count, which is parsed as integer text.
 */
#include "settings/ConfigSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void ConfigSetting::serialize(Reader& archive, unsigned int) {
  Read(archive, "ExplainFont", explainFont);
  ReadInteger(archive, "CharacterCount", characterCount);
}

}  // namespace Setting
