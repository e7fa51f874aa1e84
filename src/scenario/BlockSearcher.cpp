#include "scenario/BlockSearcher.h"

#include <memory>
#include <vector>

#include "io/StdioFileMediator.h"
#include "scenario/Element.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptFile.h"

namespace Scenario {

bool BlockSearcher::Search(const std::string& scriptName, const std::string& blockName, const std::string& tagName,
                           std::int32_t startLine, std::int32_t& resumeLine) const {
  bool found = false;
  resumeLine = Visit(scriptName, startLine, [&](const Element& element, std::int32_t) {
    found = element.name == tagName && (tagName != "block" || element.GetAttribute("name") == blockName);
    return found;
  });
  return found;
}

std::int32_t BlockSearcher::Visit(const std::string& scriptName, std::int32_t startLine,
                                  const ElementVisitor& visit) const {
  std::int32_t linesRead = 0;
  IO::StdioFileMediator reader;
  if (!OpenScript(reader, scriptName)) return 0;
  const ElementParser parser;
  std::string line;
  while (reader.ReadString(line)) {
    const bool searched = linesRead >= startLine;
    ++linesRead;
    if (!searched) continue;
    std::vector<std::unique_ptr<Element>> elements;
    parser.Parse(line.substr(0, line.find("//")), elements);
    for (const auto& element : elements)
      if (visit(*element, linesRead)) return linesRead;
  }
  return linesRead;
}

}  // namespace Scenario
