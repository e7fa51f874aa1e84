/*
 * Hooks each bound button's Click to OnButtonClick, which moves the selection to the clicked
 * button and fires Changed when the selected index differs.
 */
#include "controls/MultiSelect.h"

#include "util/Delegate.h"

namespace Controls {

void MultiSelect::Append(Button* button) {
  if (!button) return;
  buttons.push_back(button);
  // The button's handler table takes ownership of the delegate.
  button->AddHandler(Controls::Click, new Utility::Delegate<MultiSelect, Control>(this, &MultiSelect::OnButtonClick));
}

int MultiSelect::GetSelected() const {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->selected != 0) return static_cast<int>(i);
  return -1;
}

void MultiSelect::DeselectAll() {
  for (Button* button : buttons) button->SetSelected(0);
}

void MultiSelect::Select(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return;
  DeselectAll();
  buttons[static_cast<std::size_t>(index)]->SetSelected(1);
}

void MultiSelect::OnButtonClick(Control* sender) {
  const int before = GetSelected();
  if (auto* button = dynamic_cast<Button*>(sender)) {
    DeselectAll();
    button->SetSelected(1);
  }
  // Clicking the button that is already selected changes nothing and fires no event.
  if (GetSelected() != before) FireEvent(Controls::Changed);
}

}  // namespace Controls
