#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The markup of scripts and shown text: "<name attribute="value" ...>" tags among letters.
namespace Utility {

// Finds the tags of one text. A tag runs from "<" to the first ">" outside double quotes,
// holds at least one byte, and a quoted stretch in it is never empty: "<>" opens none,
// "<>>" is the tag ">". The whole text is read once, on the first question, so that a
// text of many "<" and no ">" costs time in proportion to its length.
class TagScanner {
public:
  explicit TagScanner(std::string_view text) : text(text) {}

  // The length of the tag starting at `position` ("<" and ">" included), or 0 when no tag
  // starts there.
  std::size_t TagLength(std::size_t position);

private:
  void ReadEnds();

  std::string_view text;
  // For each position inside a tag after its first byte, where that tag ends (one past its
  // ">"), or npos when it never closes.
  std::vector<std::size_t> ends;
};

// The name="value" pairs of a tag's attribute text, in text order; pieces that form no
// pair are skipped. A name is what precedes "=" after the leading blanks, a value what lies
// between the next double quote and the double quote after its first byte.
std::vector<std::pair<std::string, std::string>> TagAttributes(std::string_view text);

}  // namespace Utility
