#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// "place": the caption of the place "name" on the play screen's UI layer, replacing the
// one shown; nothing while skipping or jumping, nor inside a choice's item.
class PlaceCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
