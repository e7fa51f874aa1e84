/*
 * Splits text into tag tokens and single characters with the utility tag scanner, and reads tag
 * attributes through the utility attribute parser. TakeTag is the single path for tags, in both
 * Split and MatchTag: a zero length from the scanner means no tag starts at the position.
 */
#include "objects/TextTokenizer.h"

#include "debug/DebugManager.h"
#include "util/MarkupTags.h"
#include "util/TextUtility.h"

namespace Objects {
namespace {

bool TakeTag(Utility::TagScanner& tags, const std::string& text, std::size_t& position, std::string& token) {
  const std::size_t length = tags.TagLength(position);
  if (length == 0) return false;
  // The token drops the tag's first and last byte: "<br>" has length 4 and gives substr(position +
  // 1, 2), "br".
  token = text.substr(position + 1, length - 2);
  position += length;
  return true;
}

}  // namespace

void TextTokenizer::Split(const std::string& text, std::vector<std::string>& tokens) {
  Utility::TagScanner tags(text);
  // The stray "<" warning is logged at most once per Split call, however many stray ones the text
  // holds.
  bool unclosedTagLogged = false;
  std::size_t position = 0;
  while (position < text.size()) {
    std::string token;
    if (TakeTag(tags, text, position, token)) {
      tokens.push_back(std::move(token));
      continue;
    }
    if (text[position] == '<' && !unclosedTagLogged) {
      Debug::DebugManager::Log("text with a \"<\" that opens no tag; shown as letters");
      unclosedTagLogged = true;
    }
    // CharLength decides how many bytes form one character, so a multi-byte character stays one
    // token.
    const std::size_t length = Utility::CharLength(text, position);
    tokens.push_back(text.substr(position, length));
    position += length;
  }
}

bool TextTokenizer::MatchTag(const std::string& text, std::size_t& position, std::string& token) {
  // A new scanner is made for each call, so MatchTag keeps no state between positions.
  Utility::TagScanner tags(text);
  return TakeTag(tags, text, position, token);
}

void TextTokenizer::ParseAttributes(const std::string& text, std::map<std::string, std::string>& attributes) {
  // A later pair replaces an earlier one of the same name, and also any value already in the map.
  for (auto& [name, value] : Utility::TagAttributes(text)) attributes[name] = std::move(value);
}

}  // namespace Objects
