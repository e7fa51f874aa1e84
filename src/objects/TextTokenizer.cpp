#include "objects/TextTokenizer.h"

#include <boost/regex.hpp>

#include "util/TextUtility.h"

namespace Objects {

void TextTokenizer::Split(const std::string& text, std::vector<std::string>& tokens) {
  std::size_t position = 0;
  while (position < text.size()) {
    std::string token;
    if (MatchTag(text, position, token)) {
      tokens.push_back(std::move(token));
      continue;
    }
    const std::size_t length = Utility::CharLength(text, position);
    tokens.push_back(text.substr(position, length));
    position += length;
  }
}

bool TextTokenizer::MatchTag(const std::string& text, std::size_t& position, std::string& token) {
  static const boost::regex pattern("^<(\"[^\"]+\"|[^\"])+?>", boost::regex::perl);
  if (position >= text.size() || text[position] != '<') return false;
  boost::smatch match;
  // Anchored at the position: a tag further on, after a line feed, is not this one.
  if (!boost::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(position), text.cend(), match, pattern,
                           boost::match_continuous))
    return false;
  const std::string whole = match.str(0);
  token = whole.substr(1, whole.size() - 2);
  position += whole.size();
  return true;
}

void TextTokenizer::ParseAttributes(const std::string& text, std::map<std::string, std::string>& attributes) {
  static const boost::regex pattern("\\s*(.+?)\\s*=\\s*\"(.+?)\"", boost::regex::perl);
  for (boost::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match)
    attributes[(*match)[1].str()] = (*match)[2].str();
}

}  // namespace Objects
