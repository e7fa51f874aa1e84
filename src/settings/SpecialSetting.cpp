/*
 * Reads the special record: three font records through their own serialize and one colour, in file
 * order. An element that is missing or out of place stops the read there.
 */
#include "settings/SpecialSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void SpecialSetting::serialize(Reader& archive, unsigned int) {
  Read(archive, "MemoryNameFont", memoryNameFont);
  Read(archive, "MemoryExplainFont", memoryExplainFont);
  ReadColour(archive, "MemorySelectColor", memorySelectColor);
  Read(archive, "VoiceInformationFont", voiceInformationFont);
}

}  // namespace Setting
