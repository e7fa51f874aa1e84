/*
 * Holds the explanation font and a character count that is 0 until read.
 */
#pragma once
#include "settings/SettingRecords.h"

namespace Setting {

struct ConfigSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  SettingFont explainFont;
  int characterCount = 0;
};

}  // namespace Setting
