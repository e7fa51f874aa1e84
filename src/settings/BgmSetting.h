/*
 * Holds the background music list from the settings file: for each track a name and two loop
 * points, which are 0 until read.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/SettingArchiveFwd.h"

namespace Setting {

struct BgmSetting {
  struct Bgm {
    void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

    std::string name;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;
  };

  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  std::vector<Bgm> bgm;
};

}  // namespace Setting
