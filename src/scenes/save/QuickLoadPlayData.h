#pragma once
#include <cstdint>

#include "scenes/save/SlotControl.h"

namespace Scenes {

// One entry of the quick-load list: its number, the date of the quick save with slashes
// and a colon, and the mark of the newest one, all image glyphs of a row of the sheet
// that brightens while the cursor is over the entry. A click on it fires Click.
class QuickLoadPlayData : public SlotControl {
public:
  static constexpr const char* kLayoutName = "ADV_qload_Box";
  static constexpr int kBlank = -1;
  static constexpr int kFirstDigitX = 500;
  static constexpr int kDigitStep = 16;
  static constexpr int kBlankX = 692;
  static constexpr int kSlashX = 676;
  static constexpr int kColonX = 660;
  static constexpr int kSelectedRow = 112;
  static constexpr int kNormalRow = 132;

  QuickLoadPlayData() : SlotControl(kLayoutName) {}

  virtual void Serialize() {}
  // -1 shows the blank, 0 to 9 the digit of the current row; any other value and an
  // object that is not a board leave it as it is.
  virtual void SetDigitGlyph(Objects::Object* object, int digit);
  void Refresh() override;

  void OnLButtonUp(const Input::Point& position) override;
  // Entering or leaving the entry switches its glyphs to the other row.
  void OnMouseMove(const Input::Point& position) override;

  int isSelected = 0;
  int number = 0;
  std::int64_t saveTime = 0;
  // The entry is shown without a quick save: no date, and nothing to load. Any time is a
  // save's date, 0 included (a machine whose clock was reset).
  bool isEmpty = true;
  int isNew = 0;

protected:
  int Row() const { return isSelected == 1 ? kSelectedRow : kNormalRow; }

private:
  bool InsideHitArea(const Input::Point& position) const;
};

}  // namespace Scenes
