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

std::string ResumeRefusal(const std::string& scriptName, int line) {
  if (scriptName.empty()) return "it names no script";
  const std::string quoted = "\"" + scriptName + "\"";
  if (!IO::IsSafeContentName(scriptName)) return "its script name " + quoted + " leaves the scenario folder";
  IO::StdioFileMediator reader;
  if (!OpenScript(reader, scriptName)) return "its script " + quoted + " cannot be opened";
  int lines = 0;
  std::string text;
  while (reader.ReadString(text)) ++lines;
  reader.Close();
  // The line after the last one resumes at the script's end.
  if (line < 0 || line > lines)
    return "its line " + std::to_string(line) + " lies outside its script " + quoted + " of " +
           std::to_string(lines) + " lines";
  return std::string();
}

}  // namespace Scenario
