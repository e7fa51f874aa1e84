/*
 * Holds the voice record. The thresholds stay 0 and the name list stays empty until the file
 * supplies them.
 */
#pragma once
#include <string>
#include <vector>

#include "settings/SettingArchiveFwd.h"

namespace Setting {

struct VoiceSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  int mouseThresholdLow = 0;
  int mouseThresholdHigh = 0;
  std::vector<std::string> characterVoiceName;
};

}  // namespace Setting
