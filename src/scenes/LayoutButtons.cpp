/*
 * Two small helpers: one loads a layout fully shown, the other reads the number that a control's
 * name carries.
 */
#include "scenes/LayoutButtons.h"

#include <cstdio>

namespace Scenes {

void LoadShownLayout(Objects::LayoutObject& layout, const std::string& layoutName) {
  layout.Load(layoutName);
  layout.visible = 1;
  layout.alpha = 255;
}

int NumberInName(const Controls::Control* sender, const char* format) {
  int number = 0;
  if (!sender || std::sscanf(sender->name.c_str(), format, &number) != 1) return -1;
  return number;
}

}  // namespace Scenes
