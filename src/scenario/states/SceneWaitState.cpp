/*
 * On leaving, the jump button follows the jump option again and the play data's jump lock is
 * lifted. The single update, when the stop-at-choice option is on, puts play back in normal mode
 * and unselects the auto and skip buttons; every path returns to playing.
 */
#include "scenario/states/SceneWaitState.h"

#include "controls/Button.h"
#include "objects/TextBox.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace Scenario {

void SceneWaitState::OnLeave(IScenarioScreen& screen) {
  const auto* options = Variable::Preference::GetInstance();
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (Controls::Button* jump = box ? box->FindButton("tbU_JUMP") : nullptr) jump->enabled = options ? options->jumpmode : 0;
  if (auto* play = Variable::PlayData::GetInstance()) play->jumpLocked = 0;
}

StateId SceneWaitState::Update(IScenarioScreen& screen) {
  const auto* options = Variable::Preference::GetInstance();
  if (!options || options->selectstop == 0) return StateId::Playing;
  screen.GetConductor().mode = PlayMode::Normal;
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (!box) return StateId::Playing;
  for (const char* name : {"tbU_AUTO", "tbU_SKIP"}) {
    Controls::Button* button = box->FindButton(name);
    if (!button) continue;
    // Only a button that was selected has its state put back to normal; every button found is then
    // unselected.
    if (button->selected == 1) button->state = Controls::Normal;
    button->selected = 0;
  }
  return StateId::Playing;
}

}  // namespace Scenario
