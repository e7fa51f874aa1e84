#include "platform/system/Folders.h"

#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Platform {
namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return (value && value[0] == '/') ? std::string(value) : std::string();
}

// Only root's game makes anything that another user's games must own.
bool MakesForOthers() { return geteuid() == 0; }

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The data folder without the slashes that end it.
std::string DataFolderPath() {
  std::string path = UserDataFolder();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The owner and group of the path's first level, from the top, that is not root's, as the
// level itself holds them (a link's own): from that level on, its owner can change what the
// path leads to. False when every level there is root's.
bool FirstOtherOwner(const std::string& path, uid_t& user, gid_t& group) {
  std::size_t end = 0;
  do {
    end = path.find('/', end + 1);
    const std::string level = path.substr(0, end);
    struct stat info;
    // An empty level (two slashes): a trailing slash would follow a link.
    if (level.back() == '/') continue;
    if (lstat(level.c_str(), &info) != 0) return false;
    if (info.st_uid != 0) {
      user = info.st_uid;
      group = info.st_gid;
      return true;
    }
  } while (end != std::string::npos);
  return false;
}

// Whether this thread works on files as a data folder's owner.
thread_local bool actingOnThread = false;

}  // namespace

namespace {
std::string& ExecutableOverride() {
  static std::string folder;
  return folder;
}
}  // namespace

void OverrideExecutableFolder(const std::string& folder) { ExecutableOverride() = folder.empty() ? folder : WithSlash(folder); }

std::string ExecutableFolder() {
  if (!ExecutableOverride().empty()) return ExecutableOverride();
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return WithSlash(std::filesystem::current_path().string());
  return WithSlash(exe.parent_path().string());
}

std::string TemporaryFolder() {
  std::string dir = FromEnvironment("TMPDIR");
  return WithSlash(dir.empty() ? "/tmp" : dir);
}

std::string UserDataFolder() {
  std::string dir = FromEnvironment("XDG_DATA_HOME");
  if (!dir.empty()) return WithSlash(dir);
  std::string home = FromEnvironment("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  return WithSlash(home) + ".local/share/";
}

std::string RuntimeFolder() {
  std::string dir = FromEnvironment("XDG_RUNTIME_DIR");
  return dir.empty() ? dir : WithSlash(dir);
}

void GiveToFolderOwner(int made, const struct stat& folder) {
  if (!MakesForOthers() || folder.st_uid == 0) return;
  [[maybe_unused]] const int given = fchown(made, folder.st_uid, folder.st_gid);
}

bool MakeFolders(const std::string& path, mode_t mode) {
  std::size_t end = 0;
  do {
    end = path.find('/', end + 1);
    const std::string level = path.substr(0, end);
    if (mkdir(level.c_str(), mode) != 0 && !IsFolder(level)) return false;
  } while (end != std::string::npos);
  return true;
}

AsDataFolderOwner::AsDataFolderOwner() {
  if (MakesForOthers()) Act();
}

AsDataFolderOwner::AsDataFolderOwner(const std::string& path) {
  if (MakesForOthers() && InDataFolder(path)) Act();
}

void AsDataFolderOwner::Act() {
  uid_t user = 0;
  gid_t group = 0;
  if (actingOnThread || !FirstOtherOwner(DataFolderPath(), user, group)) return;
  previousGroups.resize(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
  // The system calls themselves: the C library's setgroups would change every thread. A user
  // namespace may keep the groups (setgroups denied): the user and group change all the same.
  groupsDropped = getgroups(static_cast<int>(previousGroups.size()), previousGroups.data()) >= 0 &&
                  syscall(SYS_setgroups, 0, nullptr) == 0;
  previousGroup = static_cast<unsigned>(setfsgid(group));
  previousUser = static_cast<unsigned>(setfsuid(user));
  acting = actingOnThread = true;
}

AsDataFolderOwner::~AsDataFolderOwner() {
  if (!acting) return;
  setfsuid(previousUser);
  setfsgid(previousGroup);
  if (groupsDropped) syscall(SYS_setgroups, previousGroups.size(), previousGroups.data());
  actingOnThread = false;
}

bool InDataFolder(const std::string& path) {
  const std::string folder = DataFolderPath() + "/";
  return path.compare(0, folder.size(), folder) == 0 || path == DataFolderPath();
}

}  // namespace Platform
