/*
 * Fills a save or load panel from its fields. Refresh turns saveTime into twelve date digits and
 * slotIndex into three number digits, each shown by moving a child board's source to a glyph
 * position, then sets the new mark and loads the thumbnail. The hit area has one layout child's
 * size, anchored at the panel's own position. Releasing the button inside it plays the save and
 * load sound and fires Click, and moving inside it asks for the hand cursor.
 */
#include "scenes/save/PlayDataParts.h"

#include <cstdio>
#include <ctime>

#include "audio/SoundManager.h"
#include "graphics/TextureBoardManager.h"
#include "input/CursorState.h"
#include "objects/BoardObject.h"
#include "platform/system/WallClock.h"
#include "settings/SettingManager.h"

namespace Scenes {
namespace {

// Twelve names in the order of the "%Y%m%d%H%M" digits, year first; Refresh indexes this by
// kDigitsOfTime.
constexpr const char* kDateChildren[] = {
    "save_box01_y1000",   "save_box01_year100", "save_box01_year10", "save_box01_year1",
    "save_box01_month10", "save_box01_month1",  "save_box01_day10",  "save_box01_day1",
    "save_box01_hour10",  "save_box01_hour1",   "save_box01_min10",  "save_box01_min1"};
constexpr const char* kNumberChildren[] = {"save_box01_no100", "save_box01_no10", "save_box01_no1"};
constexpr const char* kThumbnail = "save_box01_thumb02";
constexpr const char* kHitArea = "save_box01";
constexpr std::size_t kDigitsOfTime = 12;

}  // namespace

std::string PlayDataParts::FormatSaveTime(std::int64_t time) {
  std::tm local{};
  if (!Platform::ToLocalTime(time, local)) return std::string();
  char text[32];
  // strftime returns 0 when the text does not fit, which also yields an empty string.
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d%H%M", &local);
  return std::string(text, length);
}

std::string PlayDataParts::SaveTimeDigits(std::int64_t time) {
  std::string text = FormatSaveTime(time);
  // Anything else is rejected. A year past 9999 gives thirteen characters, and a '-' fails the
  // digit test.
  const bool digits = text.size() == kDigitsOfTime && text.find_first_not_of("0123456789") == std::string::npos;
  return digits ? text : std::string();
}

void PlayDataParts::SetDigitGlyph(Objects::Object* object, int digit) {
  if (digit == kBlank)
    MoveGlyph(object, kDateGlyphs[10]);
  else if (digit >= 0 && digit <= 9)
    MoveGlyph(object, kDateGlyphs[static_cast<std::size_t>(digit)]);
}

// A time that has no date of twelve digits shows blanks, as an empty slot does.
void PlayDataParts::Refresh() {
  const std::string digits = isEmpty ? std::string() : SaveTimeDigits(saveTime);
  for (std::size_t i = 0; i < kDigitsOfTime; ++i)
    SetDigitGlyph(layout.Find(kDateChildren[i]), digits.empty() ? kBlank : digits[i] - '0');
  char number[16];
  // The zero-based index is shown one-based, so index 6 prints "007". Index 999 prints "1000", and
  // only its first three characters, "100", are shown.
  std::snprintf(number, sizeof number, "%03d", slotIndex + 1);
  for (std::size_t i = 0; i < 3; ++i)
    if (number[i] >= '0' && number[i] <= '9')
      MoveGlyph(layout.Find(kNumberChildren[i]), kNumberGlyphs[static_cast<std::size_t>(number[i] - '0')]);
  ShowNewMark(isNew);
  ShowThumbnail();
}

void PlayDataParts::ShowThumbnail() {
  auto* thumbnail = dynamic_cast<Objects::BoardObject*>(layout.Find(kThumbnail));
  if (!thumbnail) return;
  // An empty name hides the thumbnail and leaves any earlier board in place.
  if (thumbnailName.empty()) {
    thumbnail->visible = 0;
    return;
  }
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!boards) return;
  // The old board is released before a new one is made, so each Refresh replaces rather than adds
  // a board.
  if (thumbnail->board) boards->ReleaseBoard(thumbnail->board);
  thumbnail->board = boards->CreateBoardWithTexture(thumbnail->GetWidth(), thumbnail->GetHeight(), thumbnailName);
  thumbnail->visible = 1;
}

// Only the size of the hit area's child counts: the area starts at the panel's corner.
bool PlayDataParts::InsideHitArea(const Input::Point& position) const {
  const Objects::Object* area = layout.Find(kHitArea);
  if (!area) return false;
  // Only the child's width and height are used, with the panel's x and y as the corner.
  return InsideRect(position, static_cast<int>(x), static_cast<int>(y), area->GetWidth(), area->GetHeight());
}

void PlayDataParts::OnLButtonUp(const Input::Point& position) {
  if (!InsideHitArea(position)) return;
  auto* sound = Audio::SoundManager::GetInstance();
  const auto* settings = Setting::SettingManager::GetInstance();
  // The sound is skipped only for an empty slot in load mode 1; Click fires in every case.
  if (!(isEmpty && loadMode == 1) && sound && settings) {
    const std::string& clickSound = settings->system.saveLoadSe;
    if (sound->Load(clickSound, Audio::Se)) sound->Play(clickSound, 0);
  }
  FireEvent(Controls::Click);
}

void PlayDataParts::OnMouseMove(const Input::Point& position) {
  // No hand cursor in load mode 1 when there is no thumbnail name, whatever isEmpty says.
  if (thumbnailName.empty() && loadMode == 1) return;
  if (InsideHitArea(position)) RequestCursor(Input::Hand);
}

}  // namespace Scenes
