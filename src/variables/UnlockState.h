#pragma once

namespace Variable {

// The value of an unlock flag of the extras.
enum UnlockState : int {
  Locked = 0,  // not reached yet
  New = 1,     // reached in play
  Viewed = 2,  // opened in the extras
};

}  // namespace Variable
