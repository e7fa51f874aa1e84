/*
 * Holds the text-edit record. baseUV reuses the point record, so its X and Y elements carry the UV
 * pair.
 */
#pragma once
#include <string>

#include "settings/SettingRecords.h"

namespace Setting {

struct TextEditSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  SettingFont font;
  std::string textureFile;
  SettingPoint baseUV;
  SettingSize baseSize;
};

}  // namespace Setting
