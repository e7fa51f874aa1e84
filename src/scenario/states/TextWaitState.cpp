/*
 * Ends a page in three ways, all through PassPage. A requested click first reveals any text still
 * hidden, and only the next request passes the page. In auto mode the page passes once the text is
 * complete, any voice has ended and a time per letter has elapsed. In skip mode it passes at once,
 * unless read-only skipping reaches unread text; that drops play back to normal mode.
 */
#include "scenario/states/TextWaitState.h"

#include "objects/TextBox.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"
#include "scenario/ScenarioExecutor.h"

namespace Scenario {
namespace {

// The voice stopped, the delayed commands run now, the page marked read.
StateId PassPage(ScenarioConductor& conductor, Objects::TextBox& box) {
  PageSteps::StopVoice(box);
  conductor.executor->FlushPending();
  PageSteps::MarkRead(box);
  return StateId::Playing;
}

}  // namespace

std::uint32_t TextWaitState::AutoAdvanceTime(const Objects::TextBox& box) {
  // A page with a voice uses the auto speed as its index, and one without uses the speed plus 3.
  // For example, speed 1 without a voice gives index 4, so 400 ms per letter, and 20 letters wait
  // 8000 ms.
  const int index = PageSteps::AutoSpeed() + (box.voiceName.empty() ? 3 : 0);
  return kAutoMsPerLetter[index] * PageSteps::LetterCount(box);
}

StateId TextWaitState::Update(IScenarioScreen& screen) {
  if (advanceRequested == 0) return StateId::TextWait;
  // The request is used up whether or not it passes the page.
  advanceRequested = 0;
  // A click that went to a window button does not pass the page.
  const std::string* pending = screen.GetPendingMenuButton();
  if (pending && !pending->empty()) return StateId::TextWait;
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (!box) return StateId::Playing;
  // The first click completes the message and the second passes it.
  if (!box->message.IsComplete()) {
    box->message.RevealAll();
    return StateId::TextWait;
  }
  return PassPage(screen.GetConductor(), *box);
}

StateId TextWaitState::UpdateAuto(IScenarioScreen& screen) {
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (!box || !box->message.IsComplete()) return StateId::TextWait;
  if (!box->voiceName.empty() && box->voiceEnded == 0) return StateId::TextWait;
  ScenarioConductor& conductor = screen.GetConductor();
  if (PageSteps::Elapsed(conductor.waitStartTime) < AutoAdvanceTime(*box)) return StateId::TextWait;
  // The wait start is cleared so that the next page's wait begins afresh.
  conductor.waitStartTime = 0;
  return PassPage(conductor, *box);
}

StateId TextWaitState::UpdateSkip(IScenarioScreen& screen) {
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (!box) return StateId::TextWait;
  ScenarioConductor& conductor = screen.GetConductor();
  const auto* marks = AlreadyReadTextManager::GetInstance();
  // Only the SkipRead mode stops here; with no read-marks manager, every page counts as unread.
  if (conductor.mode == PlayMode::SkipRead && !(marks && marks->IsRead(box->scriptName, box->sourceLine))) {
    conductor.mode = PlayMode::Normal;
    return StateId::TextWait;
  }
  PageSteps::StopVoice(*box);
  if (!box->message.IsComplete()) box->message.RevealAll();
  return PassPage(conductor, *box);
}

}  // namespace Scenario
