/*
 * Ties up to seven buttons to one click handler and shows the level as a run of selected buttons.
 * A click deselects all, sets the level to the clicked button's index and fires Changed; SetLevel
 * selects buttons 0 to the level.
 */
#include "controls/VolumeSlider.h"

#include <algorithm>

#include "util/Delegate.h"

namespace Controls {

void VolumeSlider::Attach(int index, Button* button) {
  if (!button) return;
  buttons[static_cast<std::size_t>(index)] = button;
  button->AddHandler(Controls::Click, new Utility::Delegate<VolumeSlider, Control>(this, &VolumeSlider::OnButtonClick));
}

void VolumeSlider::DeselectAll() {
  for (Button* button : buttons)
    if (button) button->SetSelected(0);
}

// A negative value leaves every button unselected.
void VolumeSlider::SetLevel(int value) {
  // Example: 3 selects buttons 0 to 3.
  if (value >= kLevels) return;
  level = value;
  // Without a first button the level still changes, but no button is touched.
  if (!buttons[0]) return;
  DeselectAll();
  for (int index = 0; index <= level; ++index)
    if (Button* button = buttons[static_cast<std::size_t>(index)]) button->SetSelected(1);
}

void VolumeSlider::OnButtonClick(Control* sender) {
  DeselectAll();
  const auto found = std::find(buttons.begin(), buttons.end(), sender);
  // A sender that is not among the buttons leaves every button deselected and the level unchanged,
  // and Changed still fires.
  if (sender && found != buttons.end()) SetLevel(static_cast<int>(found - buttons.begin()));
  FireEvent(Controls::Changed);
}

}  // namespace Controls
