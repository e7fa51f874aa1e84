#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// "skinship": the script waits in the touch-area state on the set of areas by "name";
// the player may decline unless "nothankyou" is "off". Auto, skip and jump end here when
// the option says to stop at choices, and a jump always.
class SkinshipCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
