#include "scenario/ElementParser.h"

#include <boost/regex.hpp>

#include "debug/DebugManager.h"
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

void ElementParser::Parse(const std::string& rawLine, std::vector<std::unique_ptr<Element>>& elements,
                          const PlayerNames* names) const {
  const std::string line = Trim(rawLine);
  bool producedLetter = false;
  for (std::size_t pos = 0; pos < line.size();) {
    if (line[pos] == '<') {
      if (std::size_t length = MatchTag(line, pos)) {
        elements.push_back(MakeTag(line.substr(pos + 1, length - 2), names));
        pos += length;
        continue;
      }
    }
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
}

std::size_t ElementParser::MatchTag(const std::string& line, std::size_t pos) {
  // From "<" to the first ">" outside double quotes; a quoted stretch is never empty.
  static const boost::regex pattern(R"(^<("[^"]+"|[^"])+?>)", boost::regex::perl);
  boost::smatch match;
  try {
    if (boost::regex_search(line.begin() + static_cast<std::ptrdiff_t>(pos), line.end(), match, pattern,
                            boost::match_continuous))
      return static_cast<std::size_t>(match.length(0));
  } catch (const std::runtime_error&) {
    Debug::DebugManager::Log("script line too complex to read as a tag; taken as text");
  }
  return 0;
}

std::unique_ptr<Element> ElementParser::MakeTag(const std::string& content, const PlayerNames* names) {
  auto element = std::make_unique<Element>();
  const std::size_t first = content.find_first_not_of(kBlank);
  if (first == std::string::npos) return element;
  const std::size_t end = content.find_first_of(kBlank, first);
  element->name = content.substr(first, end == std::string::npos ? std::string::npos : end - first);
  if (end == std::string::npos) return element;
  const std::string attributes = content.substr(end + 1);
  static const boost::regex pattern(R"rx(\s*(.+?)\s*=\s*\"(.+?)\")rx", boost::regex::perl);
  try {
    boost::sregex_iterator last;
    for (boost::sregex_iterator it(attributes.begin(), attributes.end(), pattern); it != last; ++it)
      element->AddAttribute((*it)[1].str(), WithNames((*it)[2].str(), names));
  } catch (const std::runtime_error&) {
    Debug::DebugManager::Log("<" + element->name + "> : attributes too complex to read");
  }
  return element;
}

std::unique_ptr<Element> ElementParser::MakeElement(const std::string& name, const std::string& value) {
  auto element = std::make_unique<Element>();
  element->name = name;
  element->AddAttribute("value", value);
  return element;
}

}  // namespace Scenario
