#pragma once
#include <string>

#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// The voice of the next message: played on the voice channel, bound to the current text
// box, which learns when it ends, and to the characters of the layers named in "object",
// whose lips follow it.
class VoiceCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;

private:
  static StateId PlayUnbound(Scenes::ScenarioScene& screen, const std::string& voice);
  static StateId PlayBound(Scenes::ScenarioScene& screen, const std::string& voice, const std::string& targets);
  // A character that a waiting "set" brings on later speaks this voice too.
  static void BindWaitingSets(Scenes::ScenarioScene& screen, const std::string& voice, const std::string& targets);
};

}  // namespace Scenario
