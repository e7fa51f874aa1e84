#include "platform/system/Folders.h"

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

}  // namespace Platform
