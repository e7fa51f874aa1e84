#include "platform/system/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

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

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/', path.find_last_not_of('/'));
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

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

void GiveToFolderOwner(int made, const std::string& folder) {
  struct stat info;
  if (MakesForOthers() && stat(folder.c_str(), &info) == 0) GiveToFolderOwner(made, info);
}

void GiveToFolderOwner(const std::string& made) {
  if (!MakesForOthers()) return;
  const int file = open(made.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return;
  GiveToFolderOwner(file, ParentOf(made));
  close(file);
}

bool MakeFolder(const std::string& path, mode_t mode) {
  if (mkdir(path.c_str(), mode) != 0) return false;
  GiveToFolderOwner(path);
  return true;
}

bool MakeFolders(const std::string& path, mode_t mode) {
  std::size_t end = 0;
  do {
    end = path.find('/', end + 1);
    const std::string level = path.substr(0, end);
    if (!MakeFolder(level, mode) && !IsFolder(level)) return false;
  } while (end != std::string::npos);
  return true;
}

}  // namespace Platform
