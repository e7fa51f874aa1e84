#pragma once

namespace Controls {

enum ButtonState : int {
  Normal = 0,
  Hover = 1,
  Pressed = 2,
  // A click with an effect plays its animation; the button ignores the mouse meanwhile.
  ClickAnimation = 3,
  Disabled = 4,
};

}  // namespace Controls
