/*
 * Holds three font records and one colour. memorySelectColor stays 0 until the file supplies it.
 */
#pragma once
#include <cstdint>

#include "settings/SettingRecords.h"

namespace Setting {

struct SpecialSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  SettingFont memoryNameFont;
  SettingFont memoryExplainFont;
  std::uint32_t memorySelectColor = 0;
  SettingFont voiceInformationFont;
};

}  // namespace Setting
