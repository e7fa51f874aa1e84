#include "scenario/ScriptFile.h"

#include <exception>

#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "settings/SettingManager.h"
#include "util/ContentName.h"

namespace Scenario {

bool OpenScript(IO::StdioFileMediator& reader, const std::string& scriptName) {
  reader.Close();
  if (!Utility::IsSafeContentName(scriptName)) {
    if (!scriptName.empty()) Debug::DebugManager::Log("script name refused (" + scriptName + ")");
    return false;
  }
  const auto* files = IO::FileManager::GetInstance();
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!files || !settings) return false;
  const int mode = settings->system.pack == 2 ? IO::StdioFileMediator::kPack : IO::StdioFileMediator::kDisk;
  try {
    if (reader.Open(mode, files->GetPath(IO::Scenario) + scriptName + ".qz")) return true;
  } catch (const std::exception&) {
    // Counts as a script that cannot be opened.
  }
  reader.Close();
  return false;
}

}  // namespace Scenario
