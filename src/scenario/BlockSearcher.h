#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Scenario {

class Element;

// Finds in a script, read on its own, the line of a tag or of a named block: the target
// of branches and jumps.
class BlockSearcher {
public:
  // Given each element and the line after its own; true stops the reading.
  using ElementVisitor = std::function<bool(const Element& element, std::int32_t resumeLine)>;

  virtual ~BlockSearcher() = default;

  // The first line at or after `startLine` holding an element named `tagName` (for
  // "block", only one whose "name" is `blockName`). True when found, with `resumeLine` the
  // line after it; false otherwise, with `resumeLine` the number of lines read (the line
  // count of the script, or 0 when it cannot be opened).
  bool Search(const std::string& scriptName, const std::string& blockName, const std::string& tagName,
              std::int32_t startLine, std::int32_t& resumeLine) const;
  // Visits the elements of the lines from `startLine` on, in order, until the visitor
  // stops; the number of lines read (0 when the script cannot be opened).
  std::int32_t Visit(const std::string& scriptName, std::int32_t startLine, const ElementVisitor& visit) const;
};

}  // namespace Scenario
