/*
 * Holds the system record: the window and save records, the game's names and modes, flags,
 * cursors, sounds, start scene and default font. All are filled by serialize and stay empty or 0
 * where the file stops early.
 */
#pragma once
#include <string>

#include "settings/SettingRecords.h"

namespace Setting {

struct SystemSetting {
  struct Window {
    void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

    // SettingManager::ApplyFallbacks sets this to 1024x576 when either side is 0 or below, as it
    // is when no file was read.
    SettingSize size;
    std::string title;
  };
  struct Save {
    void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

    SettingSize thumnailSize;
  };

  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  // These getters return copies of the strings.
  std::string GetCompanyName() const { return companyName; }
  std::string GetProductName() const { return productName; }
  std::string GetDiskName() const { return diskName; }
  std::string GetAutoMode() const { return autoMode; }
  std::string GetSkipMode() const { return skipMode; }
  std::string GetJumpMode() const { return jumpMode; }
  std::string GetDialogSe() const { return dialogSe; }
  std::string GetOpeningMovieName() const { return openingMovieName; }
  std::string GetDayFlagName() const { return dayFlagName; }

  Window window;
  std::string companyName;
  std::string productName;
  // Filled from the Version element; the version argument of serialize is not used here.
  int version = 0;
  std::string diskName;
  std::string autoMode;
  std::string skipMode;
  std::string jumpMode;
  Save save;
  int gameHeroineName = 0;
  int gameFps = 0;
  std::string cursorArrow;
  std::string cursorHand;
  std::string cursorIBeam;
  std::string alreadyReadTextDelimiter;
  std::string startSceneName;
  std::string startScriptFile;
  int pack = 0;
  int debugWindow = 0;
  int saveDataCrypt = 0;
  int gameDataCrypt = 0;
  std::string cgClick;
  std::string screenExchangeSe;
  std::string saveLoadSe;
  std::string dialogSe;
  std::string selectBoxSe;
  std::string openingMovieName;
  std::string dayFlagName;
  std::string routeFlagName;
  SettingFont defaultFont;
};

}  // namespace Setting
