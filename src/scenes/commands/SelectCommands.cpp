/*
 * Registers the five tags of a choice block and runs them on the play screen. Choices gather as
 * CaseItem objects in the screen's ownedObjects. Select clears that list first, and /select reads
 * it to decide whether to enter the Select state. Selectitem and /selectitem set and clear the
 * conductor's inSelectItem flag, which the select-item gate of other commands reads. /selectitem
 * also ends a jump and disables the text box's jump button.
 */
#include "scenes/commands/SelectCommands.h"

#include <memory>

#include "audio/SoundChannel.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "settings/SettingManager.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "select", &MakeCommand<SelectCommand>);
ORVANE_REGISTER(CommandRegistrar, "/select", &MakeCommand<SelectEndCommand>);
ORVANE_REGISTER(CommandRegistrar, "case", &MakeCommand<CaseCommand>);
ORVANE_REGISTER(CommandRegistrar, "selectitem", &MakeCommand<SelectItemCommand>);
ORVANE_REGISTER(CommandRegistrar, "/selectitem", &MakeCommand<SelectItemEndCommand>);

bool StopsAtChoice() {
  const auto* options = Variable::Preference::GetInstance();
  // A nonzero selectstop means auto and skip stop at each choice; a missing Preference counts as
  // not stopping.
  return options && options->selectstop != 0;
}

void PlayOpeningSound() {
  const auto* settings = Setting::SettingManager::GetInstance();
  auto* sounds = Audio::SoundManager::GetInstance();
  // No sound is played when the system setting names none, or when loading it does not succeed;
  // the sound plays with loop 0.
  if (!settings || !sounds || settings->system.selectBoxSe.empty()) return;
  const std::string& name = settings->system.selectBoxSe;
  if (sounds->Load(name, Audio::Se)) sounds->Play(name, 0);
}

}  // namespace

StateId SelectCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen) return StateId::Playing;
  // Clearing first means cases left from a block that never reached /select are not offered again.
  screen->DeleteOwnedObjects();
  const bool jumping = Jumping(*screen);
  // EndJump runs only when a jump was on, and before the mode is set back to Normal.
  if (jumping) screen->EndJump();
  // While jumping, the mode is always reset. Otherwise it is reset only when stop-at-choice is
  // set, so auto or skip carry on through the choice.
  if (StopsAtChoice() || jumping) {
    screen->conductor.mode = PlayMode::Normal;
    if (Objects::TextBox* box = screen->GetCurrentTextBox()) {
      box->ResetAutoButton();
      box->ResetSkipButton();
    }
  }
  PlayOpeningSound();
  return StateId::Playing;
}

StateId CaseCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  auto item = std::make_unique<Scenes::ScenarioScene::CaseItem>();
  item->value = element.GetAttribute("value");
  item->block = element.GetAttribute("block");
  // A case missing value or block, or one off the play screen, is built and then freed by its
  // unique_ptr at the end of the call.
  if (screen && !item->value.empty() && !item->block.empty()) screen->ownedObjects.push_back(std::move(item));
  return StateId::Playing;
}

StateId SelectEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  const Scenes::ScenarioScene* screen = PlayScreen(scene);
  // With no stored case, Playing passes over the block instead of waiting in Select.
  return screen && !screen->ownedObjects.empty() ? StateId::Select : StateId::Playing;
}

StateId SelectItemCommand::Execute(Scenes::Scene* scene, const Element&) {
  if (Scenes::ScenarioScene* screen = PlayScreen(scene)) screen->conductor.inSelectItem = 1;
  return StateId::Playing;
}

StateId SelectItemEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen) return StateId::Playing;
  if (Jumping(*screen)) {
    screen->EndJump();
    screen->conductor.mode = PlayMode::Normal;
  }
  // The jump lock is set in the play data even when the text box or its jump button is missing.
  if (auto* play = Variable::PlayData::GetInstance()) play->jumpLocked = 1;
  Objects::TextBox* box = screen->GetCurrentTextBox();
  Controls::Button* jump = box ? box->FindButton("tbU_JUMP") : nullptr;
  if (jump) jump->enabled = 0;
  // Clearing the flag closes the gate for gated commands while jumping and opens it again for
  // normal play.
  screen->conductor.inSelectItem = 0;
  // Resets the flag that textbox with visible off sets on the box.
  if (box) box->closing = 0;
  return StateId::Playing;
}

}  // namespace Scenario
