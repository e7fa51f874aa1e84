#include "io/LoosePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "util/TextUtility.h"

namespace IO {
namespace {

bool Exists(const std::string& utf8) {
  struct stat info;
  return stat(utf8.c_str(), &info) == 0;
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
      while (dirent* entry = readdir(dir)) entries.emplace(FoldCase(entry->d_name), entry->d_name);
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

}  // namespace

std::string NormalizeSeparators(const std::string& path) {
  std::string out = path;
  for (std::size_t pos = 0; pos < out.size(); pos += Utility::CharLength(out, pos))
    if (out[pos] == '\\') out[pos] = '/';
  return out;
}

std::string ResolveLooseFile(const std::string& path) {
  std::string utf8 = Utility::ToUtf8(NormalizeSeparators(path));
  if (utf8.empty()) return std::string();
  if (Exists(utf8)) return utf8;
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
    if (component != ".." && !Exists(candidate)) {
      std::string actual = Cache().Find(resolved, component);
      if (actual.empty()) return std::string();
      candidate = resolved + "/" + actual;
    }
    resolved = candidate;
  }
  return Exists(resolved) ? resolved : std::string();
}

bool ReadLooseFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::string resolved = ResolveLooseFile(path);
  if (resolved.empty()) return false;
  int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::vector<std::uint8_t> read(ok ? static_cast<std::size_t>(info.st_size) : 0);
  std::size_t done = 0;
  while (ok && done < read.size()) {
    ssize_t n = ::read(fd, read.data() + done, read.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  close(fd);
  if (ok) bytes = std::move(read);
  return ok;
}

}  // namespace IO
