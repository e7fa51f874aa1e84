/*
 * Replaces player-name placeholders in script text by copying the text once into a new string. At
 * each position PlaceholderAt tests both tokens; a match appends the name and skips the token, and
 * anything else copies the span Utility::CharLength reports there. The scan resumes after each
 * inserted name, so a name holding "%name%" is not expanded again.
 */
#include "scenario/PlayerNames.h"

#include "util/TextUtility.h"

namespace Scenario {
namespace {

constexpr std::string_view kFirstName = "%name%";
constexpr std::string_view kFamilyName = "%family%";

}  // namespace

const std::string* PlaceholderAt(const std::string& text, std::size_t pos, const PlayerNames& names,
                                 std::size_t& length) {
  // compare clamps the length to what remains, so a token cut short at the end of the text does
  // not match.
  if (text.compare(pos, kFirstName.size(), kFirstName) == 0) {
    length = kFirstName.size();
    return &names.firstName;
  }
  if (text.compare(pos, kFamilyName.size(), kFamilyName) == 0) {
    length = kFamilyName.size();
    return &names.familyName;
  }
  return nullptr;
}

bool ReplacePlaceholders(std::string& text, const PlayerNames& names) {
  std::string replaced;
  bool found = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 0;
    if (const std::string* name = PlaceholderAt(text, pos, names, length)) {
      replaced += *name;
      pos += length;
      found = true;
    } else {
      // Copying the whole span Utility::CharLength reports keeps the next token test from starting
      // partway through that span.
      const std::size_t characterLength = Utility::CharLength(text, pos);
      replaced.append(text, pos, characterLength);
      pos += characterLength;
    }
  }
  // The text is rebuilt even when no placeholder was found; the result then matches the input.
  text = std::move(replaced);
  return found;
}

}  // namespace Scenario
