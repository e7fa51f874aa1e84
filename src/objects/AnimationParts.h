#pragma once
#include "objects/Board.h"

namespace Objects {

// One frame of an animation: how many updates it lasts beyond its first, and where it
// lies in the sheet.
struct AnimationParts {
  int duration = 0;
  Board rect;
};

}  // namespace Objects
