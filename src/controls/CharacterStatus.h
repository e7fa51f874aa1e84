#pragma once
#include <array>

#include "controls/Control.h"

namespace Objects {
class BoardObject;
class LayoutObject;
}  // namespace Objects

namespace Controls {

// One character's gauge on the status screen: a bar of the screen's layout that rises
// from the bottom of its place and three digit boards, counting up from 0 to the
// character's value by one a frame. The boards belong to the layout.
class CharacterStatus : public Control {
public:
  // Cells of the digit sheet, 40 x 48, six to a row.
  static constexpr int kDigitWidth = 40;
  static constexpr int kDigitHeight = 48;
  static constexpr int kDigitsPerRow = 6;
  // The three digits show values up to this.
  static constexpr int kMaxShown = 999;

  // Finds the bar "status_bar_ch<index + 1>" and the digits "status_<100|10|1>_ch<index + 1>"
  // in the layout and starts counting from 0 to `targetValue`.
  void Bind(Objects::LayoutObject& layout, int index, int targetValue);
  // Shows `value` on the digits and the bar; nothing without a bar.
  void Refresh();
  void Update() override;
  void Release() override;

  int value = 0;
  int target = 0;
  int barTop = 0;
  int barBottom = 0;
  Objects::BoardObject* bar = nullptr;
  // Hundreds, tens, ones.
  std::array<Objects::BoardObject*, 3> digits{};
};

}  // namespace Controls
