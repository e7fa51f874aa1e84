#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// "ending": the ending "name" of the game database's table "ending" opened over the play
// screen, whose script waits until it is gone. A jump ends first, and auto and skip stop.
class EndingCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
