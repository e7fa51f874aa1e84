/*
 * Reads the system record, the largest of the settings, each field from its own element in the
 * order called here. ReadText fills the names, ReadInteger fills the numbers and flags, and Read
 * descends into a nested record through its serialize. That is how the window and thumbnail sizes
 * come from SettingSize and the default font from SettingFont.
 */
#include "settings/SystemSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void SystemSetting::Window::serialize(Reader& archive, unsigned int) {
  Read(archive, "Size", size);
  ReadText(archive, "Title", title);
}

void SystemSetting::Save::serialize(Reader& archive, unsigned int) { Read(archive, "ThumnailSize", thumnailSize); }

void SystemSetting::serialize(Reader& archive, unsigned int) {
  Read(archive, "Window", window);
  ReadText(archive, "CompanyName", companyName);
  ReadText(archive, "ProductName", productName);
  ReadInteger(archive, "Version", version);
  ReadText(archive, "DiskName", diskName);
  ReadText(archive, "AutoMode", autoMode);
  ReadText(archive, "SkipMode", skipMode);
  ReadText(archive, "JumpMode", jumpMode);
  Read(archive, "Save", save);
  ReadInteger(archive, "GameHeroineName", gameHeroineName);
  // A GameFps of 0 or below, including one the read never reached, becomes 60 afterwards in
  // SettingManager::ApplyFallbacks.
  ReadInteger(archive, "GameFps", gameFps);
  ReadText(archive, "CursorArrow", cursorArrow);
  ReadText(archive, "CursorHand", cursorHand);
  ReadText(archive, "CursorIBeam", cursorIBeam);
  ReadText(archive, "AlreadyReadTextDelimiter", alreadyReadTextDelimiter);
  ReadText(archive, "StartSceneName", startSceneName);
  ReadText(archive, "StartScriptFile", startScriptFile);
  ReadInteger(archive, "Pack", pack);
  ReadInteger(archive, "DebugWindow", debugWindow);
  ReadInteger(archive, "SaveDataCrypt", saveDataCrypt);
  ReadInteger(archive, "GameDataCrypt", gameDataCrypt);
  ReadText(archive, "CgClick", cgClick);
  ReadText(archive, "ScreenExchangeSe", screenExchangeSe);
  ReadText(archive, "SaveLoadSe", saveLoadSe);
  ReadText(archive, "DialogSe", dialogSe);
  ReadText(archive, "SelectBoxSe", selectBoxSe);
  ReadText(archive, "OpeningMovieName", openingMovieName);
  ReadText(archive, "DayFlagName", dayFlagName);
  ReadText(archive, "RouteFlagName", routeFlagName);
  Read(archive, "DefaultFont", defaultFont);
}

}  // namespace Setting
