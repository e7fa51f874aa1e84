/*
 * Holds the skinship record: three names read as text, each empty until the file supplies it.
 */
#pragma once
#include <string>

#include "settings/SettingArchiveFwd.h"

namespace Setting {

struct SkinshipSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  std::string object;
  std::string startSe;
  std::string clickSe;
};

}  // namespace Setting
