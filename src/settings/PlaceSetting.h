/*
 * Holds a font, a text position and three object names read from the settings file.
 */
#pragma once
#include <string>

#include "settings/SettingRecords.h"

namespace Setting {

struct PlaceSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  SettingFont font;
  SettingPoint textPosition;
  std::string object05;
  std::string object10;
  std::string object15;
};

}  // namespace Setting
