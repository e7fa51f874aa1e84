#pragma once
#include <set>
#include <string>

#include "io/FolderKind.h"
#include "util/Singleton.h"

namespace IO {

// The one place that turns a folder kind into an absolute folder path (cp932, ending
// in "/"). Nothing is cached: every request computes its path anew. The folders the system
// names (the executable's, the data and the temporary folder) keep every byte of their
// names (Utility::FromFileSystem), whatever letters they hold; a content name is joined to
// them as cp932, and the whole path becomes the file system's bytes through Utility::ToUtf8.
class FileManager : public Utility::Singleton<FileManager> {
public:
  FileManager();

  // Throws std::invalid_argument for a kind outside 0 to 11.
  std::string GetPath(FolderKind kind) const;

  std::string baseFolder;

private:
  std::string GetExecutableFolder() const;
  std::string GetTempFolder() const;
  // Creates each level that is missing, down to the first that cannot be made, as the data
  // folder's owner (Platform::AsDataFolderOwner).
  std::string GetSaveFolder() const;

  // The lines said of save folder levels that cannot be created, each once.
  mutable std::set<std::string> toldLevels;
};

}  // namespace IO
