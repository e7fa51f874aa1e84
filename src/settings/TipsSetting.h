/*
 * Holds the tips record. textBoxColor is the 32-bit value ReadColour leaves, and it is 0 until
 * read.
 */
#pragma once
#include <cstdint>
#include <string>

#include "settings/SettingRecords.h"

namespace Setting {

struct TipsSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  std::string object;
  SettingFont wordFont;
  SettingPoint wordPoint;
  SettingFont explainFont;
  SettingPoint explainPoint;
  std::string openSEFile;
  std::string closeSEFile;
  std::uint32_t textBoxColor = 0;
};

}  // namespace Setting
