/*
 * Registers the skinship tag. It fills in the conductor's Skinship state with the area name and
 * the decline option, then switches play to that state.
 */
#include "scenes/commands/SkinshipCommand.h"

#include "debug/DebugManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/states/SkinshipState.h"
#include "scenes/ScenarioScene.h"
#include "variables/Preference.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "skinship", &MakeCommand<SkinshipCommand>);

}  // namespace

StateId SkinshipCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || !PassesSelectItemGate(*screen)) return StateId::Playing;
  const std::string name = element.GetAttribute("name");
  if (name.empty()) {
    Debug::DebugManager::Log("<skinship>：nameの指定が必要です。");
    return StateId::Playing;
  }
  // The state object is looked up in the conductor's table. Without a Skinship entry, or with one
  // of another type, the tag does nothing and play goes on.
  const auto found = screen->conductor.states.find(StateId::Skinship);
  auto* state = found == screen->conductor.states.end() ? nullptr : dynamic_cast<SkinshipState*>(found->second.get());
  if (!state) return StateId::Playing;
  // Any value other than exactly "off", including an absent attribute, lets the player decline.
  state->noThankYou = element.GetAttribute("nothankyou") == "off" ? 0 : 1;
  state->skinshipName = name;
  const auto* options = Variable::Preference::GetInstance();
  // Same rule as select: stop-at-choice or a jump returns play to Normal and resets the auto and
  // skip buttons. Unlike select, EndJump is not called here.
  if ((options && options->selectstop != 0) || Jumping(*screen)) {
    screen->conductor.mode = PlayMode::Normal;
    if (Objects::TextBox* box = screen->GetCurrentTextBox()) {
      box->ResetAutoButton();
      box->ResetSkipButton();
    }
  }
  return StateId::Skinship;
}

}  // namespace Scenario
