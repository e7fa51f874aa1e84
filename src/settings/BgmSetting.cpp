/*
 * Reads the Bgm list: for each item its name, then its loop start and loop end, in the file's
 * element order.
 */
#include "settings/BgmSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void BgmSetting::Bgm::serialize(Reader& archive, unsigned int) {
  ReadText(archive, "Name", name);
  ReadUnsigned(archive, "LoopStart", loopStart);
  ReadUnsigned(archive, "LoopEnd", loopEnd);
}

void BgmSetting::serialize(Reader& archive, unsigned int) { Read(archive, "Bgm", bgm); }

}  // namespace Setting
