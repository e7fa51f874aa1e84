#pragma once
#include <string>

namespace Scenario {

// The player's names that stand for "%name%" and "%family%" in script text.
struct PlayerNames {
  std::string firstName;
  std::string familyName;
};

// Replaces every "%name%" and "%family%", from the left; inserted names are not searched
// again. True when the text held either placeholder.
bool ReplacePlaceholders(std::string& text, const PlayerNames& names);

// The name that stands for a placeholder beginning at `pos`, with the placeholder's
// length; null when none begins there.
const std::string* PlaceholderAt(const std::string& text, std::size_t pos, const PlayerNames& names,
                                 std::size_t& length);

}  // namespace Scenario
