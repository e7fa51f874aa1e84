#pragma once
#include <array>
#include <string>

#include "controls/Button.h"
#include "controls/Control.h"

namespace Controls {

// The seven-step level selector of the configuration screen over seven buttons of a
// layout: every button up to the level is shown selected, and a click on one fires
// `Changed` with the level set to it. Draws nothing.
class VolumeSlider : public Control {
public:
  static constexpr int kLevels = 7;

  VolumeSlider() = default;

  // The i-th name gives the button of level i from whatever finds children by exact name
  // (a layout, a stage); an entry whose button is missing stays empty.
  template <class Layout>
  void Bind(Layout& layout, const std::array<std::string, kLevels>& names) {
    for (int level = 0; level < kLevels; ++level)
      Attach(level, dynamic_cast<Button*>(layout.Find(names[static_cast<std::size_t>(level)])));
  }
  // Selects the buttons 0 to `value` alone, without an event; nothing for 7 or more.
  void SetLevel(int value);
  void OnButtonClick(Control* sender);
  // The buttons stay with their layout; the level is kept.
  void Release() override { buttons.fill(nullptr); }

  // Not owned; null where no button was found.
  std::array<Button*, kLevels> buttons{};
  int level = 0;

private:
  void Attach(int index, Button* button);
  void DeselectAll();
};

}  // namespace Controls
