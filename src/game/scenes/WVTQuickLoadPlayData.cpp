/*
 * Fills a quick-load row from its save. It hides the collision area, then sets the date digits and
 * the three-digit number using the row's own digit columns on the sheet. It also shows or hides
 * the new mark and picks the route and day pictures from the class's tables through Pick, with
 * visibility decided after the moves.
 */
#include "game/scenes/WVTQuickLoadPlayData.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "scenes/save/PlayDataParts.h"

namespace Scenes {
namespace {

constexpr const char* kQuickLoadDateChildren[] = {
    "qload_box_year1000", "qload_box_year100", "qload_box_year10", "qload_box_year1",
    "qload_box_mon10",    "qload_box_mon1",    "qload_box_day10",  "qload_box_day1",
    "qload_box_hour10",   "qload_box_hour1",   "qload_box_min10",  "qload_box_min1"};
constexpr const char* kQuickLoadNumberChildren[] = {"qload_box_no100", "qload_box_no10", "qload_box_no1"};

template <std::size_t N>
GlyphPosition Pick(const std::array<GlyphPosition, N>& glyphs, int value) {
  // Values 1 to N-1 take entry value-1, and anything else takes the last entry. For the four route
  // entries that means routes 1 to 3; for the seven day entries, days 1 to 6.
  return value >= 1 && value < static_cast<int>(N) ? glyphs[static_cast<std::size_t>(value - 1)] : glyphs[N - 1];
}

}  // namespace

// Digit d sits at x = 636 + 12*d on row 36, so 3 gives x = 672. A value that is neither blank nor
// 0 to 9 leaves the object unmoved.
void WVTQuickLoadPlayData::SetDigitGlyph(Objects::Object* object, int digit) {
  if (digit == kBlank)
    MoveGlyph(object, kBlankGlyph);
  else if (digit >= 0 && digit <= 9)
    MoveGlyph(object, {kDateDigitX + kDigitStep * digit, kGlyphRow});
}

// The number column starts at x = 768, so 9 gives x = 876.
void WVTQuickLoadPlayData::SetNumberGlyph(Objects::Object* object, int digit) {
  if (digit == kBlank)
    MoveGlyph(object, kBlankGlyph);
  else if (digit >= 0 && digit <= 9)
    MoveGlyph(object, {kNumberDigitX + kDigitStep * digit, kGlyphRow});
}

void WVTQuickLoadPlayData::Refresh() {
  if (Objects::Object* area = layout.Find("collision_dammy")) area->visible = 0;
  const std::string digits = isEmpty ? std::string() : PlayDataParts::SaveTimeDigits(saveTime);
  for (std::size_t i = 0; i < std::size(kQuickLoadDateChildren); ++i)
    SetDigitGlyph(layout.Find(kQuickLoadDateChildren[i]), digits.empty() ? kBlank : digits[i] - '0');
  char shown[16];
  // Non-digit characters, such as a minus sign, show the blank glyph here, where the slot panel
  // instead leaves its child unmoved.
  std::snprintf(shown, sizeof shown, "%03d", number);
  for (std::size_t i = 0; i < std::size(kQuickLoadNumberChildren); ++i)
    SetNumberGlyph(layout.Find(kQuickLoadNumberChildren[i]), shown[i] >= '0' && shown[i] <= '9' ? shown[i] - '0' : kBlank);
  if (Objects::Object* mark = layout.Find("qload_new")) {
    // Alpha is set together with visibility, so a shown mark is always fully opaque.
    mark->alpha = isNew != 0 ? 255 : 0;
    mark->visible = isNew != 0 ? 1 : 0;
  }
  MoveGlyph(layout.Find("qload_box_root"), Pick(kRouteGlyphs, route));
  MoveGlyph(layout.Find("qload_box_scenarioTitle"), Pick(kDayGlyphs, day));
  ShowUnlessUnread(layout.Find("qload_box_root"));
  ShowUnlessUnread(layout.Find("qload_box_scenarioTitle"));
}

}  // namespace Scenes
