#include "support/GameFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "io/FileManager.h"
#include "platform/Folders.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace TestSupport {
namespace {

std::string Quote(const std::string& text) { return "'" + text + "'"; }

int counter = 0;

}  // namespace

GameFolder::GameFolder() {
  std::string base = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-game-XXXXXX";
  root = mkdtemp(base.data()) ? base : std::string();
  executable = root + "/Program/";
  std::system(("mkdir -p " + Quote(executable)).c_str());
  Platform::OverrideExecutableFolder(executable);
  fileManager = std::make_unique<IO::FileManager>();
  settingManager = std::make_unique<Setting::SettingManager>();
  // Each folder gets a save folder of its own.
  settingManager->system.companyName = "Test" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  settingManager->system.productName = "Orvane";
}

GameFolder::~GameFolder() {
  std::system(("rm -rf " + Quote(Utility::ToUtf8(fileManager->GetPath(IO::Save)))).c_str());
  settingManager.reset();
  fileManager.reset();
  Platform::OverrideExecutableFolder("");
  if (!root.empty()) std::system(("rm -rf " + Quote(root)).c_str());
}

std::string GameFolder::SaveFile(const std::string& name) const {
  return Utility::ToUtf8(fileManager->GetPath(IO::Save)) + name;
}

bool GameFolder::WriteSaveTemplate(const std::string& name, bool invert, const std::string& systemdata,
                                   const std::string& voicesJson) const {
  std::string arguments = "save " + Quote(ExecutableFile(name)) + (invert ? " --invert" : "");
  if (!systemdata.empty()) arguments += " --systemdata " + systemdata;
  arguments += " --voices " + Quote(Utility::ToUtf8(voicesJson));
  return RunTool("write_databases.py", arguments);
}

bool GameFolder::WriteGameDatabase(const std::string& name, bool invert, const std::string& contentJson) const {
  std::string content = root + "/content.json";
  std::ofstream(content, std::ios::binary) << Utility::ToUtf8(contentJson);
  return RunTool("write_databases.py",
                 "game " + Quote(ExecutableFile(name)) + (invert ? " --invert" : "") + " --content " + Quote(content));
}

std::string ReadFile(const std::string& utf8Path) {
  std::ifstream in(utf8Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool RunTool(const std::string& script, const std::string& arguments) {
  std::string command = "python3 " + Quote(std::string(ORVANE_TOOLS) + "/" + script) + " " + arguments;
  return std::system(command.c_str()) == 0;
}

}  // namespace TestSupport
