#include "io/LoosePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <map>
#include <mutex>

#include "debug/DebugManager.h"
#include "platform/system/Folders.h"
#include "util/ContentLookups.h"
#include "util/TextUtility.h"

namespace IO {

std::string NormalizeSeparators(const std::string& path) {
  std::string out = path;
  for (std::size_t pos = 0; pos < out.size(); pos += Utility::CharLength(out, pos))
    if (out[pos] == '\\') out[pos] = '/';
  return out;
}

namespace {

bool Exists(const std::string& utf8) {
  struct stat info;
  return stat(utf8.c_str(), &info) == 0;
}

bool IsKind(const std::string& utf8, bool folder) {
  struct stat info;
  return stat(utf8.c_str(), &info) == 0 && (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
}

// A ".." component or an empty one inside the path (an absolute name joined to its folder)
// would take the name out of its folder.
bool LeavesItsFolder(const std::string& utf8) {
  for (std::size_t start = 0; start <= utf8.size();) {
    std::size_t end = std::min(utf8.find('/', start), utf8.size());
    std::string_view component(utf8.data() + start, end - start);
    if (component == "..") return true;
    if (component.empty() && start > 0 && end < utf8.size()) return true;
    start = end + 1;
  }
  return false;
}

std::string FoldCase(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// Folder listings by folder, each from folded name to the name on disk.
class FolderCache {
public:
  std::string Find(const std::string& folder, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    std::string key = FoldCase(name);
    auto listing = listings.find(folder);
    if (listing != listings.end()) {
      if (auto it = listing->second.find(key); it != listing->second.end()) return it->second;
    }
    // Missing or stale: read the folder again.
    auto& entries = listings[folder];
    entries.clear();
    if (DIR* dir = opendir(folder.empty() ? "/" : folder.c_str())) {
      // Of names alike but for their letter case, the first in byte order, whatever order
      // the folder lists them in.
      while (dirent* entry = readdir(dir)) {
        const auto [found, added] = entries.emplace(FoldCase(entry->d_name), entry->d_name);
        if (!added && found->second.compare(entry->d_name) > 0) found->second = entry->d_name;
      }
      closedir(dir);
    }
    auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
  }

private:
  std::mutex mutex;
  std::map<std::string, std::map<std::string, std::string>> listings;
};

FolderCache& Cache() {
  static FolderCache cache;
  return cache;
}

// The file system path (UTF-8) of what a cp932 path names, of whatever kind, or empty.
std::string Locate(const std::string& path) {
  if (path.find('\0') != std::string::npos || LeavesItsFolder(NormalizeSeparators(path))) {
    Debug::DebugManager::Log("Content name refused, it would leave its folder: " + path.substr(0, path.find('\0')));
    return std::string();
  }
  std::string utf8 = Utility::ToUtf8(NormalizeSeparators(path));
  const Platform::AsDataFolderOwner owner(utf8);
  if (utf8.empty() || Exists(utf8)) return utf8;
  std::string resolved;
  std::size_t start = utf8[0] == '/' ? 1 : 0;
  if (start == 0) resolved = ".";
  while (start <= utf8.size()) {
    std::size_t end = utf8.find('/', start);
    if (end == std::string::npos) end = utf8.size();
    std::string component = utf8.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    std::string candidate = resolved + "/" + component;
    if (!Exists(candidate)) {
      std::string actual = Cache().Find(resolved, component);
      if (actual.empty()) return std::string();
      candidate = resolved + "/" + actual;
    }
    resolved = candidate;
  }
  return resolved;
}

std::string Resolve(const std::string& path, bool folder) {
  const std::string found = Locate(path);
  const Platform::AsDataFolderOwner owner(found);
  return IsKind(found, folder) ? found : std::string();
}

}  // namespace

std::string ResolveLooseFile(const std::string& path) {
  std::string resolved = Resolve(path, false);
  Utility::RecordContentLookup(Utility::ContentKind::File, path, !resolved.empty());
  return resolved;
}

std::string ResolveLooseFolder(const std::string& path) { return Resolve(path, true); }

namespace {

// Why what was found is no regular file, or empty when it is one.
std::string NotAFile(const std::string& found) {
  struct stat info;
  if (found.empty() || stat(found.c_str(), &info) != 0) return "it is missing";
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  return S_ISREG(info.st_mode) ? std::string() : "it is not a regular file";
}

int OpenRegularFile(const std::string& path, std::string& why) {
  const std::string found = Locate(path);
  const Platform::AsDataFolderOwner owner(found);
  why = NotAFile(found);
  Utility::RecordContentLookup(Utility::ContentKind::File, path, why.empty());
  if (!why.empty()) return -1;
  // The file may have been swapped for a pipe since it was found.
  int fd = open(found.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// The whole of an open file into `bytes`; empty, or why it could not be read.
std::string ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  struct stat info;
  if (fstat(fd, &info) != 0) return std::strerror(errno);
  bytes.resize(static_cast<std::size_t>(info.st_size));
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) return "it shrank while it was read";
    done += static_cast<std::size_t>(n);
  }
  return std::string();
}

}  // namespace

int OpenLooseFile(const std::string& path) {
  std::string why;
  return OpenRegularFile(path, why);
}

bool ReadLooseFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why) {
  const int fd = OpenRegularFile(path, why);
  if (fd < 0) return false;
  std::vector<std::uint8_t> read;
  why = ReadAll(fd, read);
  close(fd);
  if (why.empty()) bytes = std::move(read);
  return why.empty();
}

bool ReadLooseFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::string why;
  return ReadLooseFile(path, bytes, why);
}

}  // namespace IO
