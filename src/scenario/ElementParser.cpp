#include "scenario/ElementParser.h"

#include "util/MarkupTags.h"
#include "util/TextUtility.h"

namespace Scenario {
namespace {

constexpr const char* kBlank = " \t";
const std::string kSpeakerMark = "＠";

std::string Trim(const std::string& line) {
  const std::size_t first = line.find_first_not_of(kBlank);
  if (first == std::string::npos) return std::string();
  return line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

std::string WithNames(std::string text, const PlayerNames* names) {
  if (names) ReplacePlaceholders(text, *names);
  return text;
}

}  // namespace

bool ElementParser::Parse(const std::string& rawLine, std::vector<std::unique_ptr<Element>>& elements,
                          const PlayerNames* names) const {
  const std::string line = Trim(rawLine);
  Utility::TagScanner tags(line);
  bool producedLetter = false;
  bool tagsClosed = true;
  for (std::size_t pos = 0; pos < line.size();) {
    if (std::size_t length = tags.TagLength(pos)) {
      elements.push_back(MakeTag(line.substr(pos + 1, length - 2), names));
      pos += length;
      continue;
    }
    if (line[pos] == '<') tagsClosed = false;
    std::size_t length = Utility::CharLength(line, pos);
    if (line.compare(pos, length, kSpeakerMark) == 0) {
      elements.push_back(MakeElement("name", WithNames(line.substr(pos + length), names)));
      break;
    }
    if (const std::string* name = names ? PlaceholderAt(line, pos, *names, length) : nullptr) {
      for (std::size_t at = 0; at < name->size(); at += Utility::CharLength(*name, at)) {
        elements.push_back(MakeElement("letter", name->substr(at, Utility::CharLength(*name, at))));
        producedLetter = true;
      }
      pos += length;
      continue;
    }
    elements.push_back(MakeElement("letter", line.substr(pos, length)));
    producedLetter = true;
    pos += length;
  }
  if (producedLetter) elements.push_back(MakeElement("letter", "\n"));
  return tagsClosed;
}

std::unique_ptr<Element> ElementParser::MakeTag(const std::string& content, const PlayerNames* names) {
  auto element = std::make_unique<Element>();
  const std::size_t first = content.find_first_not_of(kBlank);
  if (first == std::string::npos) return element;
  const std::size_t end = content.find_first_of(kBlank, first);
  element->name = content.substr(first, end == std::string::npos ? std::string::npos : end - first);
  if (end == std::string::npos) return element;
  const std::string attributes = content.substr(end + 1);
  for (const auto& [name, value] : Utility::TagAttributes(attributes))
    element->AddAttribute(name, WithNames(value, names));
  return element;
}

std::unique_ptr<Element> ElementParser::MakeElement(const std::string& name, const std::string& value) {
  auto element = std::make_unique<Element>();
  element->name = name;
  element->AddAttribute("value", value);
  return element;
}

}  // namespace Scenario
