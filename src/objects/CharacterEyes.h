#pragma once
#include "objects/CharacterBodyParts.h"

namespace Objects {

// The eyes of a character: the frames of the part shown are a blink, started by itself
// after a random number of updates.
class CharacterEyes : public CharacterBodyParts {
public:
  // Counts down to the next blink, drawing a new count of 15 to 614 updates each time it
  // runs out; with n frames the blink shows frame k at countdown 2·(n − k), back to the
  // first frame at 0.
  void Update() override;

  int enabled = 0;
  int countdown = 0;
};

}  // namespace Objects
