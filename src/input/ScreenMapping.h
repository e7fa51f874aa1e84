#pragma once
#include <functional>

#include "input/Point.h"

namespace Input {

// Where the game picture lies on the screen: in a window one to one; in full screen
// scaled by the ratio of the widths and centred. The graphics device is the source.
struct ScreenMapping {
  int windowed = 1;
  int displayWidth = 0;
  int displayHeight = 0;
  int gameWidth = 0;
  int gameHeight = 0;

  Point ToGame(const Point& screen) const;
  Point ToScreen(const Point& game) const;

  using Source = std::function<ScreenMapping()>;
  // The graphics device installs its mode and sizes here; without a source the game runs
  // in a window.
  static void SetSource(Source source);
  static ScreenMapping Current();
};

}  // namespace Input
