/*
 * Advances the eyes' blink from an update countdown and marks the group changed for reassembly.
 */
#include "objects/CharacterEyes.h"

#include <cstdlib>

namespace Objects {

void CharacterEyes::Update() {
  const BodyParts* part = CurrentPart();
  if (enabled == 0 || !part) return;
  if (countdown == 0) {
    countdown = std::rand() % 600 + 15;
    return;
  }
  --countdown;
  const int frames = static_cast<int>(part->frames.size());
  // With three frames the frame advances at countdown 4, 2 and 0, ending on the first frame.
  if (countdown % 2 != 0 || countdown / 2 >= frames) return;
  const int next = frame + 1;
  frame = next >= frames ? 0 : next;
  dirty = 1;
}

}  // namespace Objects
