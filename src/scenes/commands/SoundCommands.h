#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// Music and sound effects from the script. Both tags may be delayed by a "time"; the
// gates are tested when the command runs.

// "bgm": a track by "name" starts from its beginning on the music channel, the track
// playing before it stopping; without a name, "state" "pause" or "resume" the channel.
class BgmCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "se": a sound effect by "name", looping when "loop" is "on"; on the play screen not
// while skipping.
class SeCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
