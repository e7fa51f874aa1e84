#pragma once
#include <string>

#include "objects/ObjectLoader.h"
#include "scenes/commands/StageCommand.h"

namespace Controls {
class Accessory;
}
namespace Objects {
class Animation;
class Character;
}

namespace Scenario {

// The rest of the stage: accessories on any layer, the animations of characters and
// accessories started and stopped by name, and the event picture declared on screen for
// the gallery and the play screen's viewer button.

class AccessoryCommand : public StageCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;

  // The accessory of the object folder's "Accessory\" file at the layer's default
  // position (or the given coordinates), flying from there by the velocity, fading in
  // (at once while skipping or jumping), on the stage's layer. Null when it cannot be shown.
  static Controls::Accessory* LoadAccessory(AccessoryCommand& command, Objects::ObjectManager& stage,
                                            Scenes::Scene* scene, const std::string& name, int layer, int hasX,
                                            int x, int hasY, int y, float moveX, float moveY,
                                            const std::string& jumpFile, const std::string& jumpBlock);

  Objects::ObjectLoader loader;
};

class AnimationCommand : public StageCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
  // The animation of that name in the character's back list, else its front list; the
  // list's resting (first) animation stops, hidden when one starts, shown from its first
  // frame when one stops.
  static Objects::Animation* FindCharacterAnimation(Objects::Character& character, const std::string& animationName,
                                                    int start);
};

class EventGraphicCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

class EventGraphicEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
