#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "variables/Cp932Less.h"

namespace Scenario {

// One unit of a parsed script: a tag, one character of message text ("letter"), a
// speaker line ("name") or the end of a script ("scenarioend").
class Element {
public:
  using AttributeMap = std::map<std::string, std::string, Variable::Cp932Less>;

  virtual ~Element() = default;

  std::string GetName() const { return name; }
  // Empty when the attribute is not there; commands treat empty as not given.
  std::string GetAttribute(const std::string& attributeName) const;
  // A name that is already there keeps its first value.
  void AddAttribute(const std::string& attributeName, const std::string& value);

  // The attributes as one line, "[name=value]," each, in map order: the form in which
  // delayed elements are saved. Names or values that the plain form cannot carry are
  // escaped, and the text is then marked as escaped.
  std::string ToString() const;
  // Adds the attributes of a text made by ToString, escaped or plain; held ones stay.
  void FromString(const std::string& text);

  std::string name;
  AttributeMap attributes;
  std::int32_t line = 0;
};

}  // namespace Scenario
