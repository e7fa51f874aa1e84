#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scenario/Element.h"
#include "scenario/PlayerNames.h"

namespace Scenario {

// Turns one script line into its elements: tags, letters, the speaker after "＠", and a
// closing line-feed letter after any text. Stateless; callable from any thread.
class ElementParser {
public:
  virtual ~ElementParser() = default;

  // Appends the line's elements in line order. With `names`, "%name%" and "%family%" in
  // text become the player's names as plain letters, and in attribute and speaker values
  // plain text: a name never adds a tag or a speaker. A "<" that opens no tag is read as
  // a letter; false when the line held one.
  bool Parse(const std::string& line, std::vector<std::unique_ptr<Element>>& elements,
             const PlayerNames* names = nullptr) const;

private:
  static std::unique_ptr<Element> MakeTag(const std::string& content, const PlayerNames* names);
  static std::unique_ptr<Element> MakeElement(const std::string& name, const std::string& value);
};

}  // namespace Scenario
