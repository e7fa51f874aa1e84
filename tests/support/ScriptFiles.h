#pragma once
#include <string>
#include <vector>

namespace TestSupport {

class GameFolder;

// A scenario script to write: its name (without ".qz") and its cp932 lines.
struct ScriptFile {
  std::string name;
  std::vector<std::string> lines;
  bool lineFeedsOnly = false;  // LF instead of CR LF
};

// Writes the scripts into the game folder's scenario folder with one run of the script
// writer of tools/; true when they were written.
bool WriteScripts(const GameFolder& folder, const std::vector<ScriptFile>& scripts);
// The same into a scenario folder given by its UTF-8 path.
bool WriteScripts(const std::string& scenarioFolder, const std::vector<ScriptFile>& scripts);
// The UTF-8 path of a script in the game folder's scenario folder.
std::string ScriptPath(const GameFolder& folder, const std::string& name);

}  // namespace TestSupport
