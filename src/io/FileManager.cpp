#include "io/FileManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <utility>

#include "debug/DebugManager.h"
#include "platform/system/Folders.h"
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

std::string WithOneSlash(const std::string& path) {
  std::string trimmed = TrimTrailingSlashes(path);
  return trimmed == "/" ? trimmed : trimmed + "/";
}

// Makes one folder level; a level the file system refuses (a name too long, a file in the
// way) is logged, since nothing can be saved below it. The folder is asked for often, and
// made as soon as it can be: each line in `told` is said once.
bool CreateLevel(const std::string& path, std::set<std::string>& told) {
  const std::string utf8 = Utility::ToUtf8(path);
  if (mkdir(utf8.c_str(), 0755) == 0) return true;
  const int error = errno;
  struct stat info;
  if (stat(utf8.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  const std::string line = "Save folder " + path + " cannot be created: " + std::strerror(error);
  if (told.insert(line).second) Debug::DebugManager::Log(line);
  return false;
}

// Makes the folder with every missing level above it; false at the first that cannot be made,
// below which none can.
bool CreateLevels(const std::string& path, std::set<std::string>& told) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    struct stat info;
    if (stat(Utility::ToUtf8(path.substr(0, slash)).c_str(), &info) != 0 && !CreateLevel(path.substr(0, slash), told))
      return false;
  }
  return CreateLevel(path, told);
}

// A settings text that would not stay one folder level below the one before it.
bool IsUnsafeLevel(const std::string& level) {
  if (level == ".." || level.find('\0') != std::string::npos) return true;
  for (std::size_t pos = 0; pos < level.size(); pos += Utility::CharLength(level, pos))
    if (level[pos] == '/' || level[pos] == '\\') return true;
  return false;
}

// Appends one level of the save folder; a level that is empty or unsafe is left out (false).
bool AppendLevel(std::string& path, const std::string& level, const char* settingName) {
  if (level.empty()) return false;
  if (IsUnsafeLevel(level)) {
    Debug::DebugManager::Log(std::string(settingName) + " \"" + level + "\" cannot be a folder name; the save folder leaves it out.");
    return false;
  }
  path += "/" + level;
  return true;
}

}  // namespace

FileManager::FileManager() {
  std::string exe = TrimTrailingSlashes(GetExecutableFolder());
  std::size_t slash = exe.rfind('/');
  baseFolder = WithOneSlash(slash == std::string::npos ? std::string() : exe.substr(0, slash));
}

std::string FileManager::GetExecutableFolder() const { return Utility::FromFileSystem(Platform::ExecutableFolder()); }

std::string FileManager::GetTempFolder() const { return Utility::FromFileSystem(Platform::TemporaryFolder()); }

std::string FileManager::GetSaveFolder() const {
  const Platform::AsDataFolderOwner owner;
  const auto& system = Setting::SettingManager::GetInstance()->system;
  std::string path = TrimTrailingSlashes(Utility::FromFileSystem(Platform::UserDataFolder()));
  bool made = CreateLevels(path, toldLevels);
  char version[64];
  std::snprintf(version, sizeof version, "%1.1lf", system.version / 100.0);
  const std::pair<std::string, const char*> levels[] = {
      {system.companyName, "CompanyName"}, {system.productName, "ProductName"}, {version, "Version"},
      {system.diskName, "DiskName"}};
  for (const auto& [level, settingName] : levels)
    if (AppendLevel(path, level, settingName) && made) made = CreateLevel(path, toldLevels);
  return path + "/";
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
