/*
 * Reads the voice record: two integer mouse thresholds, then the list of character voice names
 * under one element.
 */
#include "settings/VoiceSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void VoiceSetting::serialize(Reader& archive, unsigned int) {
  ReadInteger(archive, "MouseThresholdLow", mouseThresholdLow);
  ReadInteger(archive, "MouseThresholdHigh", mouseThresholdHigh);
  Read(archive, "CharacterVoiceName", characterVoiceName);
}

}  // namespace Setting
