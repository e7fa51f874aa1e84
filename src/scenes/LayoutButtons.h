#pragma once
#include <string>

#include "controls/Button.h"
#include "objects/LayoutObject.h"
#include "util/Delegate.h"

// What the screens do with their layouts and the buttons in them, found by exact name.
namespace Scenes {

// Loads the layout and shows it opaque.
void LoadShownLayout(Objects::LayoutObject& layout, const std::string& layoutName);

inline Controls::Button* FindButton(const Objects::LayoutObject& layout, const std::string& buttonName) {
  return dynamic_cast<Controls::Button*>(layout.Find(buttonName));
}

// Gives the button, when the layout has it, the zoom of "拡大" and the owner's handler of
// its clicks.
template <class Owner>
Controls::Button* BindClick(const Objects::LayoutObject& layout, const std::string& buttonName, Owner* owner,
                            void (Owner::*method)(Controls::Control*)) {
  Controls::Button* button = FindButton(layout, buttonName);
  if (!button) return nullptr;
  button->clickEffect = Controls::Button::kZoomEffect;
  button->AddHandler(Controls::Click, new Utility::Delegate<Owner, Controls::Control>(owner, method));
  return button;
}

// The number that the sender's name carries in the place of the format's one "%d"-like
// conversion (scanf style); -1 without a sender or when the name does not match.
int NumberInName(const Controls::Control* sender, const char* format);

}  // namespace Scenes
