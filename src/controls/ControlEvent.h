#pragma once

namespace Controls {

// The events controls fire to the handlers their owners bind.
enum ControlEvent : int {
  Click = 1,
  Enter = 2,
  Leave = 3,
  ClickAnimationStart = 5,
  Changed = 6,
};

}  // namespace Controls
