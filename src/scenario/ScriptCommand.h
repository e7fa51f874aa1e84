#pragma once
#include "scenario/Element.h"
#include "scenario/StateId.h"

namespace Scenes {
class Scene;
}

namespace Scenario {

// Carries out one tag of the script language. One instance per tag, owned by the command
// manager; it keeps nothing from one call to the next and no pointer to the element.
class ScriptCommand {
public:
  virtual ~ScriptCommand() = default;

  // `scene` is the conductor's scene; a command of the play screen does nothing and gives
  // Playing for any other. The result is the conductor's next state: Playing goes on with
  // the next element, None stops the script.
  virtual StateId Execute(Scenes::Scene* scene, const Element& element) = 0;
};

}  // namespace Scenario
