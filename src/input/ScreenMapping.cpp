/*
 * Converts points between screen and game coordinates for the mode the graphics device reports.
 * Both directions take one scale, the ratio of the widths, for x and y alike, plus a centring
 * offset; in a window, or when a width is zero, points pass unchanged.
 */
#include "input/ScreenMapping.h"

#include "graphics/DirectXGraphics.h"

namespace Input {
namespace {

struct FullScreenScale {
  float scale;
  float inverse;
  int offsetX;
  int offsetY;
};

// Single precision throughout, as the picture is drawn.
FullScreenScale ScaleOf(const ScreenMapping& m) {
  float display = static_cast<float>(m.displayWidth);
  float game = static_cast<float>(m.gameWidth);
  FullScreenScale s{display / game, game / display, 0, 0};
  // With display 1920x1200 and game 1280x720, scale is 1.5, offsetX is 0 and offsetY is (1200 -
  // 1080) / 2 = 60.
  s.offsetX = (m.displayWidth - static_cast<int>(static_cast<float>(m.gameWidth) * s.scale)) / 2;
  s.offsetY = (m.displayHeight - static_cast<int>(static_cast<float>(m.gameHeight) * s.scale)) / 2;
  return s;
}

// Sizes that cannot be divided by are taken one to one.
bool Scaled(const ScreenMapping& m) { return m.windowed == 0 && m.displayWidth > 0 && m.gameWidth > 0; }

}  // namespace

Point ScreenMapping::ToGame(const Point& screen) const {
  if (!Scaled(*this)) return screen;
  FullScreenScale s = ScaleOf(*this);
  // Continuing that example, screen y 660 gives (660 - 60) * 0.667, about 400; a point in the
  // border above the picture, such as y 30, gives a negative game y (-20).
  return Point{static_cast<int>(static_cast<float>(screen.x - s.offsetX) * s.inverse),
               static_cast<int>(static_cast<float>(screen.y - s.offsetY) * s.inverse)};
}

Point ScreenMapping::ToScreen(const Point& game) const {
  if (!Scaled(*this)) return game;
  FullScreenScale s = ScaleOf(*this);
  return Point{static_cast<int>(static_cast<float>(game.x) * s.scale + static_cast<float>(s.offsetX)),
               static_cast<int>(static_cast<float>(game.y) * s.scale + static_cast<float>(s.offsetY))};
}

// A nonzero Windowed value from the device makes both conversions one to one.
ScreenMapping ScreenMapping::Current() {
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (!graphics) return ScreenMapping{};
  return ScreenMapping{graphics->presentParameters.Windowed, graphics->displayWidth, graphics->displayHeight,
                       graphics->gameWidth, graphics->gameHeight};
}

}  // namespace Input
