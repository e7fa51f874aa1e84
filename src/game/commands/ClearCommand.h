#pragma once
#include <string>
#include <vector>

#include "scenario/PlayMode.h"
#include "scenes/commands/PlayScreenCommand.h"

namespace Objects {
class ObjectManager;
}

namespace Scenario {

// "clear": takes things off the play screen by kind ("target") and by layer
// ("argument"): pictures fading out over "fadetime" milliseconds, accessories,
// animations, music, sound effects, the message window, effects, the backlog, the battle
// gauge, or everything but the front-most layer at once. Objects removed at once are gone
// before the frame is drawn.
class ClearCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;

  // The fade-out frames of a "fadetime": never a division by a frame rate of 0, and a
  // negative time counts as 0.
  static int FadeFrames(int fadeTime);
  // "all" is every layer; else the one layer of that name, none (logged) for another.
  static std::vector<int> CollectLayers(const std::string& name);
  static void FadeOutObjects(Objects::ObjectManager& stage, const std::string& layerName, int frames, PlayMode mode);
  static void FadeOutAccessories(Objects::ObjectManager& stage, const std::string& layerName, int frames,
                                 PlayMode mode);
  static void StopAnimations(Objects::ObjectManager& stage, const std::string& layerName);
  // The voice fades out; every layer but the front-most is emptied, effects through the
  // effect manager.
  static void ClearAll(Objects::ObjectManager& stage);

private:
  static void ClearSound(const std::string& target, const std::string& argument, int fadeTime, PlayMode mode);
  static void ClearEffects(Objects::ObjectManager& stage, const std::string& argument);
};

}  // namespace Scenario
