#include "objects/CharacterBodyParts.h"

#include "objects/SheetBlend.h"

namespace Objects {

const BodyParts* CharacterBodyParts::CurrentPart() const {
  if (current < 0 || current >= static_cast<int>(parts.size())) return nullptr;
  return parts[static_cast<std::size_t>(current)].get();
}

bool CharacterBodyParts::Select(int index) {
  if (index < 0 || index >= static_cast<int>(parts.size())) return false;
  current = index;
  frame = 0;
  dirty = 1;
  return true;
}

void CharacterBodyParts::Compose(Drawing::Texture* source, Drawing::Texture* target) {
  const BodyParts* part = CurrentPart();
  if (!part || !source || !target) return;
  // Cleared before the frame is read, so that a frame the sound timer writes meanwhile
  // marks the group again.
  dirty = 0;
  const int shown = frame;
  if (shown < 0 || shown >= static_cast<int>(part->frames.size())) return;
  BlendSheetRect(*source, part->frames[static_cast<std::size_t>(shown)], *target, part->x, part->y);
}

}  // namespace Objects
