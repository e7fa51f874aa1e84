/*
 * Opens the ".rpd" packs of the resource folder, keyed by their lowered names less the extension,
 * and serves reads by the first component of a lowered, '/'-separated path. Initialize fills the
 * map that Load and Exists consult, so it must run first.
 */
#include "io/PackedFileManager.h"

#include <dirent.h>

#include <algorithm>

#include "io/LoosePath.h"
#include "util/ContentLookups.h"
#include "util/TextUtility.h"

namespace IO {
namespace {

// ASCII letters lowered; double-byte characters copied whole, a final lead byte alone.
std::string LowerKey(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = Utility::CharLength(text, pos);
    char c = text[pos];
    // Only one-byte characters are lowered, so a trail byte of a double-byte character that falls
    // in 'A' to 'Z' keeps its value.
    if (length == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += length == 1 ? std::string(1, c) : text.substr(pos, length);
    pos += length;
  }
  return out;
}

bool HasPackExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return tail == ".rpd";
}

// The pack files of a folder (UTF-8 names) in a stable order.
std::vector<std::string> ListPackFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (HasPackExtension(entry->d_name)) names.emplace_back(entry->d_name);
    closedir(dir);
  }
  // readdir gives no set order; sorting fixes which of two names lowering to one key is opened
  // first and kept.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

PackedFileManager::PackedFileManager() = default;
PackedFileManager::~PackedFileManager() = default;

void PackedFileManager::Initialize(const std::string& resourceFolder) {
  packs.clear();
  folder = resourceFolder;
  std::string onDisk = ResolveLooseFolder(folder);
  if (onDisk.empty()) return;
  for (const std::string& name : ListPackFiles(onDisk)) {
    std::string lowered = LowerKey(Utility::FromUtf8(name));
    auto pack = std::make_unique<PackedFile>();
    if (!pack->Open(onDisk + "/" + name)) continue;
    // "Texture.rpd" becomes key "texture". On a duplicate key emplace keeps the earlier pack, so
    // of "TEXTURE.rpd" and "texture.rpd" the first in sorted order stays.
    packs.emplace(lowered.substr(0, lowered.size() - 4), std::move(pack));
  }
}

bool PackedFileManager::Load(const std::string& path, std::vector<std::uint8_t>& data) const {
  if (folder.empty() || path.empty()) return false;
  std::string key = NormalizeSeparators(path);
  std::string base = NormalizeSeparators(folder);
  if (key.compare(0, base.size(), base) == 0) {
    key.erase(0, base.size());
    key.erase(0, key.find_first_not_of('/'));
  }
  key = LowerKey(key);
  std::size_t slash = key.find('/');
  // "texture/ui/a.png" selects pack "texture" and is read by its whole key; a key without '/', or
  // starting with one, fails before the look-up is recorded.
  if (slash == std::string::npos || slash == 0) return false;
  auto pack = packs.find(key.substr(0, slash));
  const bool found = pack != packs.end() && pack->second->Read(key, data);
  Utility::RecordContentLookup(Utility::ContentKind::File, path, found);
  return found;
}

bool PackedFileManager::Exists(const std::string& path) const {
  std::string key = LowerKey(NormalizeSeparators(path));
  // Unlike Load, the folder prefix is not removed, and a key without '/' is taken whole as the
  // pack name.
  std::string packName = key.substr(0, key.find('/'));
  return !packName.empty() && packs.count(packName) > 0;
}

}  // namespace IO
