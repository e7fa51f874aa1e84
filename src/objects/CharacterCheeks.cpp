/*
 * Composes the cheek group only while it is switched on.
 */
#include "objects/CharacterCheeks.h"

namespace Objects {

void CharacterCheeks::Compose(Drawing::Texture* source, Drawing::Texture* target) {
  if (enabled != 0) CharacterBodyParts::Compose(source, target);
}

}  // namespace Objects
