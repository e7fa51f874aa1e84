/*
 * Checks content names and joins safe ones to a content folder; an unsafe name yields an empty
 * path.
 */
#include "io/ContentPath.h"

#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "util/TextUtility.h"

namespace IO {

bool IsSafeContentName(const std::string& name) {
  if (name.find('\0') != std::string::npos) return false;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::string level;
  // The step uses the character length, so a double-byte character's 0x5C trail byte is never read
  // as a separator; pos == size ends the last level.
  for (std::size_t pos = 0; pos <= name.size(); pos += pos < name.size() ? Utility::CharLength(name, pos) : 1) {
    if (pos == name.size() || name[pos] == '/' || name[pos] == '\\') {
      // Only a whole level equal to ".." is refused: "a/../b" fails, while "a..b" passes.
      if (level == "..") return false;
      level.clear();
    } else {
      level.append(name, pos, Utility::CharLength(name, pos));
    }
  }
  return true;
}

std::string ContentPath(FolderKind kind, const std::string& name) {
  if (!IsSafeContentName(name)) {
    Debug::DebugManager::Log("Content name refused: it leaves the content folders.(" + name + ")");
    return std::string();
  }
  const FileManager* files = FileManager::GetInstance();
  // Without a file manager the name is returned alone.
  return files ? files->GetPath(kind) + name : name;
}

}  // namespace IO
