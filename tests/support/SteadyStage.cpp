/*
 * Checks the stage object by object. A character needs eyes at frame 0 and both of its animation
 * lists at their first frame. An accessory needs its children at their first frame. Other objects
 * are not looked at.
 */
#include "support/SteadyStage.h"

#include "controls/Accessory.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"

namespace TestSupport {
namespace {

template <class List>
bool AtFirstFrame(const List& list) {
  // Only visible animations in Loop or Once mode count; hidden ones, or ones in any other mode,
  // may sit on any frame.
  for (const auto& animation : list)
    if (animation->visible != 0 && (animation->playMode == Objects::Loop || animation->playMode == Objects::Once) &&
        animation->frameIndex != 0)
      return false;
  return true;
}

}  // namespace

bool SteadyStage(const Objects::ObjectManager& stage) {
  for (const auto& layer : stage.layers)
    for (const auto& object : layer) {
      if (const auto* character = dynamic_cast<const Objects::Character*>(object.get())) {
        if (character->eyes.frame != 0 || !AtFirstFrame(character->backAnimations) ||
            !AtFirstFrame(character->frontAnimations))
          return false;
      } else if (const auto* accessory = dynamic_cast<const Controls::Accessory*>(object.get())) {
        if (!AtFirstFrame(accessory->children)) return false;
      }
    }
  return true;
}

}  // namespace TestSupport
