/*
 * Describes every script in one JSON list and runs the tool once. Each entry holds the .qz output
 * path, whether lines end in LF only, and the lines converted to UTF-8. ScriptPath builds the same
 * path an entry gets, so tests can find what was written.
 */
#include "support/ScriptFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "harness/ToolRunner.h"
#include "support/GameFolder.h"
#include "util/TextUtility.h"

namespace TestSupport {
namespace {

// A JSON string of UTF-8 text.
std::string Quoted(const std::string& utf8) {
  std::string quoted = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string ScriptPath(const GameFolder& folder, const std::string& name) {
  return folder.Root() + "/Resource/Scenario/" + Utility::ToUtf8(name) + ".qz";
}

bool WriteScripts(const GameFolder& folder, const std::vector<ScriptFile>& scripts) {
  return WriteScripts(folder.Root() + "/Resource/Scenario", scripts);
}

bool WriteScripts(const std::string& scenarioFolder, const std::vector<ScriptFile>& scripts) {
  std::string list = "[";
  for (const ScriptFile& script : scripts) {
    // Puts a comma before every entry but the first; until then the list holds only "[".
    if (list.size() > 1) list += ",";
    list += "{\"out\":" + Quoted(scenarioFolder + "/" + Utility::ToUtf8(script.name) + ".qz") + ",\"lf\":" +
            (script.lineFeedsOnly ? "true" : "false") + ",\"lines\":[";
    for (std::size_t i = 0; i < script.lines.size(); ++i)
      list += (i ? "," : "") + Quoted(Utility::ToUtf8(script.lines[i]));
    list += "]}";
  }
  // The folder must exist before the list file can be written into it.
  std::filesystem::create_directories(scenarioFolder);
  const std::string listPath = scenarioFolder + "/scripts.json";
  // The closing bracket is added here, so an empty vector writes "[]".
  std::ofstream(listPath, std::ios::binary) << list << "]";
  return ::RunTool("orvtools/script.py", {"--many", listPath});
}

}  // namespace TestSupport
