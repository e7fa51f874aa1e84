#pragma once
#include <string>

#include "scenario/ScriptCommand.h"

namespace Scenario {

// "vspoint": "value" ("+1", "-2") points for the side named by "target" ("主人公" or
// "相手") on the battle's gauge; both scores are then copied into the play variables
// "VS主人公" and "VS相手". Nothing on any other screen.
class VSPointCommand : public ScriptCommand {
public:
  static constexpr const char* kProtagonistVariable = "VS主人公";
  static constexpr const char* kPartnerVariable = "VS相手";

  StateId Execute(Scenes::Scene* scene, const Element& element) override;

  // The amount after the sign as "%d" scanning reads it (blanks skipped, digits up to the
  // first other character, 0 when none), held at the limits of an int.
  static int ReadAmount(const std::string& afterSign);
};

}  // namespace Scenario
