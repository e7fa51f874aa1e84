/*
 * Reads one character from the object file in a fixed order, and initializes it only once every
 * field has been read.
 */
#include "objects/CharacterLoader.h"

#include "objects/Character.h"
#include "objects/ObjectLoader.h"

namespace Objects {

std::unique_ptr<Object> CharacterLoader::Load(ObjectLoader& loader) {
  auto character = std::make_unique<Character>();
  IO::FileLoader& file = loader.file;
  // Any failed read returns null, and the partly read character is destroyed with its pointer.
  if (!file.ReadString(character->name) || !file.ReadString(character->imageFile) ||
      !loader.ReadOffset(*character) || !loader.ReadBoard(character->baseRect))
    return nullptr;
  // The four part groups are read in this order: face, eyes, cheeks, mouth.
  for (CharacterBodyParts* group : {&character->face, static_cast<CharacterBodyParts*>(&character->eyes),
                                    static_cast<CharacterBodyParts*>(&character->cheeks), &character->mouth})
    if (!loader.ReadPartList(group->parts)) return nullptr;
  if (!loader.ReadAnimationList(character->backAnimations) || !loader.ReadAnimationList(character->frontAnimations))
    return nullptr;
  character->Initialize();
  return character;
}

}  // namespace Objects
