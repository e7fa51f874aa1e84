#pragma once
#include "input/Point.h"

namespace Input {

// Where the game picture lies on the screen: in a window one to one; in full screen
// scaled by the ratio of the widths and centred.
struct ScreenMapping {
  int windowed = 1;
  int displayWidth = 0;
  int displayHeight = 0;
  int gameWidth = 0;
  int gameHeight = 0;

  Point ToGame(const Point& screen) const;
  Point ToScreen(const Point& game) const;

  // The graphics device's mode and sizes; one to one while there is no device.
  static ScreenMapping Current();
};

}  // namespace Input
