/*
 * Holds the one font that SelectSetting::serialize reads.
 */
#pragma once
#include "settings/SettingRecords.h"

namespace Setting {

struct SelectSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  SettingFont font;
};

}  // namespace Setting
