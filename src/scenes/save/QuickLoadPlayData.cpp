/*
 * Draws one quick-load entry whose glyphs all come from one row of a sheet. Digits sit at
 * kFirstDigitX plus 16 per digit, while the blank, slash and colon sit at fixed x; isSelected
 * picks the row. Refresh fills twelve date digits from PlayDataParts::SaveTimeDigits and three
 * number digits, then places the slashes, colon and new mark. OnMouseMove updates isSelected from
 * the hit area and calls Refresh only when it changes, which moves every glyph to the other row.
 */
#include "scenes/save/QuickLoadPlayData.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "input/CursorState.h"
#include "scenes/save/PlayDataParts.h"

namespace Scenes {
namespace {

constexpr const char* kQuickLoadDateChildren[] = {
    "qload_box_year1000", "qload_box_year100", "qload_box_year10", "qload_box_year1",
    "qload_box_mon10",    "qload_box_mon1",    "qload_box_day10",  "qload_box_day1",
    "qload_box_hour10",   "qload_box_hour1",   "qload_box_min10",  "qload_box_min1"};
constexpr const char* kQuickLoadNumberChildren[] = {"qload_box_no100", "qload_box_no10", "qload_box_no1"};
constexpr const char* kSlashes[] = {"qload_box_slash1", "qload_box_slash2"};
constexpr const char* kColon = "qload_box_colon";
constexpr const char* kQuickLoadHitArea = "collision_dammy";

}  // namespace

void QuickLoadPlayData::SetDigitGlyph(Objects::Object* object, int digit) {
  if (digit == kBlank)
    MoveGlyph(object, {kBlankX, Row()});
  else if (digit >= 0 && digit <= 9)
    MoveGlyph(object, {kFirstDigitX + kDigitStep * digit, Row()});
}

// A time that has no date of twelve digits shows blanks, as an empty entry does.
void QuickLoadPlayData::Refresh() {
  const std::string digits = isEmpty ? std::string() : PlayDataParts::SaveTimeDigits(saveTime);
  for (std::size_t i = 0; i < std::size(kQuickLoadDateChildren); ++i)
    SetDigitGlyph(layout.Find(kQuickLoadDateChildren[i]), digits.empty() ? kBlank : digits[i] - '0');
  char shown[16];
  // The number is shown as it stands, unlike the slot index, which is shown plus one. For 1000
  // only "100" is shown. For a negative number, '-' - '0' is -3, which SetDigitGlyph ignores.
  std::snprintf(shown, sizeof shown, "%03d", number);
  for (std::size_t i = 0; i < std::size(kQuickLoadNumberChildren); ++i)
    SetDigitGlyph(layout.Find(kQuickLoadNumberChildren[i]), shown[i] - '0');
  // The slashes and colon are placed again on every Refresh because the row may have changed.
  for (const char* slash : kSlashes) MoveGlyph(layout.Find(slash), {kSlashX, Row()});
  MoveGlyph(layout.Find(kColon), {kColonX, Row()});
  ShowNewMark(isNew);
}

bool QuickLoadPlayData::InsideHitArea(const Input::Point& position) const {
  const Objects::Object* area = layout.Find(kQuickLoadHitArea);
  if (!area) return false;
  // Unlike the save panel, the hit area here adds the child's own offset to the entry's position.
  const int left = static_cast<int>(x) + static_cast<int>(area->x);
  const int top = static_cast<int>(y) + static_cast<int>(area->y);
  return InsideRect(position, left, top, area->GetWidth(), area->GetHeight());
}

void QuickLoadPlayData::OnLButtonUp(const Input::Point& position) {
  if (InsideHitArea(position)) FireEvent(Controls::Click);
}

void QuickLoadPlayData::OnMouseMove(const Input::Point& position) {
  // Without the hit area child, the selection keeps its current value.
  if (!layout.Find(kQuickLoadHitArea)) return;
  const int before = isSelected;
  isSelected = InsideHitArea(position) ? 1 : 0;
  // The hand cursor is asked for only over an entry that holds a save.
  if (isSelected == 1 && !isEmpty) RequestCursor(Input::Hand);
  if (isSelected != before) Refresh();
}

}  // namespace Scenes
