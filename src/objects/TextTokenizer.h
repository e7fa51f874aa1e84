#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Objects {

// Cuts text into tag tokens and single characters: "a<br>漢" gives "a", "br", "漢".
class TextTokenizer {
public:
  // Appends the tokens of `text` to `tokens`: the inner text of each tag, and each other
  // character (two bytes for a double-byte character).
  static void Split(const std::string& text, std::vector<std::string>& tokens);
  // Reads a tag starting at `position`: on success `token` is its inner text and
  // `position` moves past it. A ">" inside double quotes does not end a tag.
  static bool MatchTag(const std::string& text, std::size_t& position, std::string& token);
  // The name="value" pairs of a tag's attribute text.
  static void ParseAttributes(const std::string& text, std::map<std::string, std::string>& attributes);
};

}  // namespace Objects
