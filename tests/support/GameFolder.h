#pragma once
#include <memory>
#include <string>

#include "support/TestFolder.h"

namespace IO {
class FileManager;
}
namespace Setting {
class SettingManager;
}

namespace TestSupport {

// A private game folder with the file and settings managers over its executable folder;
// the save folder is a private level of the test process's data folder. Both are removed
// at destruction.
class GameFolder {
public:
  GameFolder();
  ~GameFolder();

  // The base folder (UTF-8, no final "/") whose "Program/" is the executable folder.
  const std::string& Root() const { return root; }
  // UTF-8 path of a file in the executable folder.
  std::string ExecutableFile(const std::string& name) const { return executable + name; }
  // UTF-8 path of a file in the save folder (created on request).
  std::string SaveFile(const std::string& name) const;

  // The save-database template; `systemdata` is 18 numbers separated by spaces.
  bool WriteSaveTemplate(const std::string& name, bool invert, const std::string& systemdata = "",
                         const std::string& voicesJson = "[]") const;
  // A game database whose tables hold the rows of `contentJson` (cp932 text, converted).
  bool WriteGameDatabase(const std::string& name, bool invert, const std::string& contentJson = "{}") const;

  std::unique_ptr<IO::FileManager> fileManager;
  std::unique_ptr<Setting::SettingManager> settingManager;

private:
  TestFolder folder{"game"};
  std::string root;
  std::string executable;
};

}  // namespace TestSupport
