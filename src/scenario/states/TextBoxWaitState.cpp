/*
 * Stays waiting while a current text box is opening or closing. With no box, or a box in any other
 * state, play resumes.
 */
#include "scenario/states/TextBoxWaitState.h"

#include "objects/TextBox.h"
#include "scenario/IScenarioScreen.h"

namespace Scenario {

StateId TextBoxWaitState::Update(IScenarioScreen& screen) {
  const Objects::TextBox* box = screen.GetCurrentTextBox();
  if (box && (box->state == Objects::Opening || box->state == Objects::Closing)) return StateId::TextBoxWait;
  return StateId::Playing;
}

}  // namespace Scenario
