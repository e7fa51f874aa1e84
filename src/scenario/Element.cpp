#include "scenario/Element.h"

#include <boost/regex.hpp>

#include "debug/DebugManager.h"

namespace Scenario {
namespace {

// Marks a text whose names and values are percent-escaped; the plain form always
// begins with "[" or is empty.
constexpr char kEscapedMark = '%';
constexpr const char* kEscapedBytes = "%[]=,";

// Whether the plain reader gives the pair back exactly: the name ends at the first "="
// and the value at the first "],", and neither may be empty.
bool IsPlain(const std::string& name, const std::string& value) {
  return name.find('=') == std::string::npos && value.find("],") == std::string::npos;
}

std::string Escape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (char c : text) {
    if (std::string_view(kEscapedBytes).find(c) == std::string_view::npos) {
      escaped += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    escaped += '%';
    escaped += kHex[byte >> 4];
    escaped += kHex[byte & 0x0F];
  }
  return escaped;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescape(const std::string& text) {
  std::string plain;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '%' && pos + 2 < text.size() && HexValue(text[pos + 1]) >= 0 && HexValue(text[pos + 2]) >= 0) {
      plain += static_cast<char>(HexValue(text[pos + 1]) * 16 + HexValue(text[pos + 2]));
      pos += 2;
    } else {
      plain += text[pos];
    }
  }
  return plain;
}

}  // namespace

std::string Element::GetAttribute(const std::string& attributeName) const {
  auto found = attributes.find(attributeName);
  return found == attributes.end() ? std::string() : found->second;
}

void Element::AddAttribute(const std::string& attributeName, const std::string& value) {
  attributes.emplace(attributeName, value);
}

std::string Element::ToString() const {
  bool plain = true;
  for (const auto& [key, value] : attributes) plain = plain && IsPlain(key, value);
  std::string text = plain ? std::string() : std::string(1, kEscapedMark);
  // An empty name or value cannot be written; an empty value counts as not given anyway.
  for (const auto& [key, value] : attributes) {
    if (key.empty() || value.empty()) continue;
    text += "[" + (plain ? key : Escape(key)) + "=" + (plain ? value : Escape(value)) + "],";
  }
  return text;
}

void Element::FromString(const std::string& text) {
  static const boost::regex pattern(R"(\[(.+?)=(.+?)\],)", boost::regex::perl);
  const bool escaped = !text.empty() && text.front() == kEscapedMark;
  try {
    boost::sregex_iterator end;
    for (boost::sregex_iterator it(text.begin(), text.end(), pattern); it != end; ++it) {
      const auto& match = *it;
      if (escaped)
        AddAttribute(Unescape(match[1].str()), Unescape(match[2].str()));
      else
        AddAttribute(match[1].str(), match[2].str());
    }
  } catch (const std::runtime_error&) {
    // The matcher gives up on a pathological text; what was read so far stays.
    Debug::DebugManager::Log("unreadable attribute text (" + name + ")");
  }
}

}  // namespace Scenario
