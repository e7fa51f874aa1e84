/*
 * Fills a save-slot panel from its save: twelve date digits, a three-digit slot number, the new
 * mark, a thumbnail, and route and day pictures taken from fixed places on the sheet. Refresh
 * finds each child in the layout by name and then moves its glyph or sets its visibility. The
 * digit, glyph and visibility helpers come from the base panel.
 */
#include "game/scenes/WVTPlayDataParts.h"

#include <cstdio>
#include <string>

#include "graphics/TextureBoardManager.h"
#include "objects/BoardObject.h"

namespace Scenes {
namespace {

// The i-th child shows the i-th character of the save-time digit string, so that string must hold
// at least twelve characters.
constexpr const char* kDateChildren[] = {
    "save_box01_year1000", "save_box01_year100", "save_box01_year10", "save_box01_year1",
    "save_box01_month10",  "save_box01_month1",  "save_box01_day10",  "save_box01_day1",
    "save_box01_hour10",   "save_box01_hour1",   "save_box01_min10",  "save_box01_min1"};
constexpr const char* kNumberChildren[] = {"save_box01_no100", "save_box01_no10", "save_box01_no1"};
constexpr const char* kThumbnail = "save_box01_thumb02";

// Any object that is not a board is ignored, and an empty path hides the thumbnail. The old board
// is given back before a new one is made at the object's size, so repeated refreshes keep only one
// board.
void ShowPicture(Objects::Object* object, const std::string& path) {
  auto* thumbnail = dynamic_cast<Objects::BoardObject*>(object);
  if (!thumbnail) return;
  if (path.empty()) {
    thumbnail->visible = 0;
    return;
  }
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!boards) return;
  if (thumbnail->board) boards->ReleaseBoard(thumbnail->board);
  thumbnail->board = boards->CreateBoardWithTexture(thumbnail->GetWidth(), thumbnail->GetHeight(), path);
  thumbnail->visible = 1;
}

}  // namespace

GlyphPosition WVTPlayDataParts::RouteGlyph(int route) {
  // Routes 1 to 3 take entries 0 to 2. Any other value, such as 0 or 5, takes entry 3.
  return route >= 1 && route <= 3 ? kRouteGlyphs[static_cast<std::size_t>(route - 1)] : kRouteGlyphs[3];
}

GlyphPosition WVTPlayDataParts::DayGlyph(int day) {
  // Days 1 to 6 take entries 0 to 5. Any other value takes entry 6; day 0, for example, gives
  // {324, 660}.
  return day >= 1 && day <= 6 ? kDayGlyphs[static_cast<std::size_t>(day - 1)] : kDayGlyphs[6];
}

void WVTPlayDataParts::Refresh() {
  // An empty slot gets no digits, so every date child shows the blank glyph.
  const std::string digits = isEmpty ? std::string() : SaveTimeDigits(saveTime);
  for (std::size_t i = 0; i < std::size(kDateChildren); ++i)
    SetDigitGlyph(layout.Find(kDateChildren[i]), digits.empty() ? kBlank : digits[i] - '0');
  char number[16];
  // slotIndex counts from zero, so slot index 4 prints "005". Only the first three characters are
  // read, and a character that is not a digit, such as a minus sign, leaves its child where it
  // was.
  std::snprintf(number, sizeof number, "%03d", slotIndex + 1);
  for (std::size_t i = 0; i < std::size(kNumberChildren); ++i)
    if (number[i] >= '0' && number[i] <= '9')
      MoveGlyph(layout.Find(kNumberChildren[i]), kNumberGlyphs[static_cast<std::size_t>(number[i] - '0')]);
  ShowNewMark(isNew);
  ShowPicture(layout.Find(kThumbnail), thumbnailName);
  MoveGlyph(layout.Find("save_box01_root"), RouteGlyph(route));
  MoveGlyph(layout.Find("save_box01_scenarioTitle"), DayGlyph(day));
  // These run after the moves, so visibility is decided for the glyphs just chosen.
  ShowUnlessUnread(layout.Find("save_box01_root"));
  ShowUnlessUnread(layout.Find("save_box01_scenarioTitle"));
}

}  // namespace Scenes
