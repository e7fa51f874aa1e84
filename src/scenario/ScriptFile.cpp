#include "scenario/ScriptFile.h"

#include <exception>

#include "io/ContentPath.h"
#include "io/FileManager.h"
#include "settings/SettingManager.h"

namespace Scenario {

bool OpenScript(IO::StdioFileMediator& reader, const std::string& scriptName) {
  reader.Close();
  const auto* settings = Setting::SettingManager::GetInstance();
  if (scriptName.empty() || !settings || !IO::FileManager::GetInstance()) return false;
  const std::string path = IO::ContentPath(IO::Scenario, scriptName + ".qz");
  if (path.empty()) return false;
  const int mode = settings->system.pack == 2 ? IO::StdioFileMediator::kPack : IO::StdioFileMediator::kDisk;
  try {
    if (reader.Open(mode, path)) return true;
  } catch (const std::exception&) {
    // Counts as a script that cannot be opened.
  }
  reader.Close();
  return false;
}

}  // namespace Scenario
