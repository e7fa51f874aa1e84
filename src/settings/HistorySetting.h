/*
 * Holds the two fonts of the history display, one for names and one for words.
 */
#pragma once
#include "settings/SettingRecords.h"

namespace Setting {

struct HistorySetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  SettingFont nameFont;
  SettingFont wordFont;
};

}  // namespace Setting
