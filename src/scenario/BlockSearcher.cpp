#include "scenario/BlockSearcher.h"

#include <memory>
#include <vector>

#include "io/StdioFileMediator.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptFile.h"

namespace Scenario {

bool BlockSearcher::Search(const std::string& scriptName, const std::string& blockName, const std::string& tagName,
                           std::int32_t startLine, std::int32_t& resumeLine) const {
  resumeLine = 0;
  IO::StdioFileMediator reader;
  if (!OpenScript(reader, scriptName)) return false;
  const ElementParser parser;
  std::string line;
  while (reader.ReadString(line)) {
    const bool searched = resumeLine >= startLine;
    ++resumeLine;
    if (!searched) continue;
    std::vector<std::unique_ptr<Element>> elements;
    parser.Parse(line.substr(0, line.find("//")), elements);
    for (const auto& element : elements) {
      if (element->name != tagName) continue;
      if (tagName != "block" || element->GetAttribute("name") == blockName) return true;
    }
  }
  return false;
}

}  // namespace Scenario
