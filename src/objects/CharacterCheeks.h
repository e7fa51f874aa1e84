#pragma once
#include "objects/CharacterBodyParts.h"

namespace Objects {

// The cheek colouring of a character, chosen by name and switched on and off.
class CharacterCheeks : public CharacterBodyParts {
public:
  // Only while switched on.
  void Compose(Drawing::Texture* source, Drawing::Texture* target) override;

  int enabled = 0;
};

}  // namespace Objects
