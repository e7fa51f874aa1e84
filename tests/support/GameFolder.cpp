/*
 * Sets up a throwaway game install inside a test folder. Its Program subfolder is made the
 * executable folder before the file and setting managers are created, and each instance gets a
 * save folder of its own through a unique company name. Database files are produced by running the
 * Python tool write_databases.py. The destructor removes the save folder, destroys the managers
 * and clears the override.
 */
#include "support/GameFolder.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "platform/system/Folders.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace TestSupport {
namespace {

// Counts instances across the process, so two GameFolders in one test still differ.
int counter = 0;

}  // namespace

GameFolder::GameFolder() {
  // Path() ends with a separator; dropping that last character gives the root without a final "/".
  root = folder.Path().substr(0, folder.Path().size() - 1);
  executable = root + "/Program/";
  std::filesystem::create_directories(executable);
  // The override is set before the managers are made.
  Platform::OverrideExecutableFolder(executable);
  fileManager = std::make_unique<IO::FileManager>();
  settingManager = std::make_unique<Setting::SettingManager>();
  // Each folder gets a save folder of its own.
  settingManager->system.companyName = "Test" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  settingManager->system.productName = "Orvane";
}

GameFolder::~GameFolder() {
  std::error_code ignored;
  // Errors are ignored so the destructor cannot throw. This runs while fileManager still exists,
  // since the path comes from it.
  std::filesystem::remove_all(Utility::ToUtf8(fileManager->GetPath(IO::Save)), ignored);
  settingManager.reset();
  fileManager.reset();
  // An empty path clears the override only after both managers are gone.
  Platform::OverrideExecutableFolder("");
}

std::string GameFolder::SaveFile(const std::string& name) const {
  return Utility::ToUtf8(fileManager->GetPath(IO::Save)) + name;
}

bool GameFolder::WriteSaveTemplate(const std::string& name, bool invert, const std::string& systemdata,
                                   const std::string& voicesJson) const {
  std::vector<std::string> arguments = {"save", ExecutableFile(name)};
  if (invert) arguments.push_back("--invert");
  if (!systemdata.empty()) {
    arguments.push_back("--systemdata");
    // The string is split on single spaces, and empty pieces are skipped: "1  2 " gives "1" and
    // "2".
    for (std::size_t start = 0; start < systemdata.size();) {
      std::size_t end = systemdata.find(' ', start);
      if (end == std::string::npos) end = systemdata.size();
      if (end > start) arguments.push_back(systemdata.substr(start, end - start));
      start = end + 1;
    }
  }
  // The voices go to the tool as a UTF-8 argument, not as a file.
  arguments.insert(arguments.end(), {"--voices", Utility::ToUtf8(voicesJson)});
  return RunTool("write_databases.py", arguments);
}

bool GameFolder::WriteGameDatabase(const std::string& name, bool invert, const std::string& contentJson) const {
  // Each call overwrites the same content.json under the root.
  const std::string content = root + "/content.json";
  TestSupport::WriteBytes(content, Utility::ToUtf8(contentJson));
  std::vector<std::string> arguments = {"game", ExecutableFile(name)};
  if (invert) arguments.push_back("--invert");
  arguments.insert(arguments.end(), {"--content", content});
  return RunTool("write_databases.py", arguments);
}

}  // namespace TestSupport
