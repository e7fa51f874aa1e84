#pragma once
#include <string>

#include "settings/BgmSetting.h"
#include "settings/ConfigSetting.h"
#include "settings/DialogueSetting.h"
#include "settings/HistorySetting.h"
#include "settings/PlaceSetting.h"
#include "settings/PositionSetting.h"
#include "settings/SelectSetting.h"
#include "settings/SkinshipSetting.h"
#include "settings/SpecialSetting.h"
#include "settings/SystemSetting.h"
#include "settings/TextBoxSetting.h"
#include "settings/TextEditSetting.h"
#include "settings/TipsSetting.h"
#include "settings/VoiceSetting.h"
#include "util/Singleton.h"

namespace Setting {

// The settings tree, read once at start-up and read directly by its members afterwards.
class SettingManager : public Utility::Singleton<SettingManager> {
public:
  static constexpr int kFallbackFps = 60;
  static constexpr int kFallbackWidth = 1024;
  static constexpr int kFallbackHeight = 576;

  // Reads "pf.dat" (inverted) or else "Preference.xml" from the executable's folder.
  // Returns false when neither can be read or the file fails part way; every member
  // read whole before the fault keeps its value, the others keep their defaults. A frame
  // rate or game size the program cannot run with is then replaced by a usable one.
  bool Load();

  SystemSetting system;
  PositionSetting position;
  SelectSetting select;
  TipsSetting tips;
  DialogueSetting dialog;
  VoiceSetting voice;
  BgmSetting bgm;
  TextBoxSetting textBox;
  PlaceSetting place;
  HistorySetting history;
  SkinshipSetting skinship;
  SpecialSetting special;
  ConfigSetting config;
  TextEditSetting textEdit;
  // The scene that stands in for the title screen; empty unless the file names one in an
  // element after the records, as a game without a title screen of its own does.
  std::string titleSceneName;

private:
  bool ReadFile();
  void ReadRecords(const std::string& text);
  // The element after the records; a file without it is read whole all the same.
  void ReadTitleSceneName(boost::archive::xml_iarchive& archive);
  void ApplyFallbacks();
};

}  // namespace Setting
