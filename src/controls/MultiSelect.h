#pragma once
#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/Control.h"

namespace Controls {

// Turns buttons of a layout into one choice: one of them at a time is selected (shown
// hovering), and `Changed` fires when the player's click changes which. Draws nothing.
class MultiSelect : public Control {
public:
  MultiSelect() = default;

  // The buttons named, in order, from whatever finds children by exact name (a layout,
  // a stage); missing names and children that are not buttons are skipped.
  template <class Layout>
  void Bind(Layout& layout, const std::vector<std::string>& names) {
    for (const std::string& buttonName : names) Append(dynamic_cast<Button*>(layout.Find(buttonName)));
  }
  // The first selected button's place; -1 for none.
  int GetSelected() const;
  // Selects the button at `index` alone, without an event; nothing outside the list.
  void Select(int index);
  void OnButtonClick(Control* sender);
  // The buttons stay with their layout.
  void Release() override { buttons.clear(); }

  // Not owned.
  std::vector<Button*> buttons;

private:
  void Append(Button* button);
  void DeselectAll();
};

}  // namespace Controls
