#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "objects/BodyParts.h"

namespace Drawing {
class Texture;
}

namespace Objects {

// One group of a character's parts (the expressions, the eyes, the cheeks or the mouth),
// showing one frame of one part at a time.
class CharacterBodyParts {
public:
  CharacterBodyParts() = default;
  virtual ~CharacterBodyParts() = default;
  CharacterBodyParts(const CharacterBodyParts&) = delete;
  CharacterBodyParts& operator=(const CharacterBodyParts&) = delete;

  virtual void MarkDirty() { dirty = 1; }
  virtual void Update() {}
  // Blends the frame shown from the sheet into the picture at the part's place; nothing
  // when the part or the frame does not exist.
  virtual void Compose(Drawing::Texture* source, Drawing::Texture* target);

  // The part shown, or null.
  const BodyParts* CurrentPart() const;
  // Makes the part shown and its first frame current when the group has that part.
  bool Select(int index);

  std::vector<std::unique_ptr<BodyParts>> parts;
  int current = 0;
  // The mouth's frame and changed flag are also written by the sound timer thread.
  std::atomic<int> frame{0};
  // 1 when the group changed since the picture was last assembled.
  std::atomic<int> dirty{1};
};

}  // namespace Objects
