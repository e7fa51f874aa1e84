#include "io/FileManager.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "platform/Folders.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace IO {

const char* const kFolderNames[12] = {
    "", "Module", "Resource", "Resource/Movie", "Resource/Object", "Resource/Scenario",
    "Resource/Sound", "Resource/Texture", "", "", "", "Resource/Layout",
};

namespace {

std::string TrimTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string WithOneSlash(const std::string& path) { return TrimTrailingSlashes(path) + (path == "/" ? "" : "/"); }

void CreateLevel(const std::string& path) { mkdir(Utility::ToUtf8(path).c_str(), 0755); }

}  // namespace

FileManager::FileManager() {
  std::string exe = TrimTrailingSlashes(GetExecutableFolder());
  std::size_t slash = exe.rfind('/');
  baseFolder = WithOneSlash(slash == std::string::npos ? std::string() : exe.substr(0, slash));
}

std::string FileManager::GetExecutableFolder() const { return Utility::FromUtf8(Platform::ExecutableFolder()); }

std::string FileManager::GetTempFolder() const { return Utility::FromUtf8(Platform::TemporaryFolder()); }

std::string FileManager::GetSaveFolder() const {
  const auto& system = Setting::SettingManager::GetInstance()->system;
  std::string path = TrimTrailingSlashes(Utility::FromUtf8(Platform::UserDataFolder()));
  CreateLevel(path);
  char version[64];
  std::snprintf(version, sizeof version, "%1.1lf", system.version / 100.0);
  for (const std::string& level : {system.companyName, system.productName, std::string(version)}) {
    path += "/" + level;
    CreateLevel(path);
  }
  path += "/";
  if (!system.diskName.empty()) {
    path += system.diskName + "/";
    CreateLevel(path);
  }
  return path;
}

std::string FileManager::GetPath(FolderKind kind) const {
  switch (kind) {
    case Executable: return GetExecutableFolder();
    case Save: return GetSaveFolder();
    case Temp: return GetTempFolder();
    default: break;
  }
  if (kind < Base || kind > Layout) throw std::invalid_argument("folder kind");
  std::string joined = baseFolder + kFolderNames[kind];
  return WithOneSlash(joined);
}

}  // namespace IO
