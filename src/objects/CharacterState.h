#pragma once

namespace Objects {

enum class CharacterState : int {
  Shown = 0,
  FadingIn = 1,
  // Leaves its stage at alpha 0.
  FadingOut = 2,
  // Fades to alpha 0 and stays.
  Hiding = 3,
};

}  // namespace Objects
