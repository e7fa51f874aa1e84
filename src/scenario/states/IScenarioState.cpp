#include "scenario/states/IScenarioState.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "objects/TextBox.h"
#include "platform/system/Clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/IScenarioScreen.h"
#include "variables/Preference.h"

namespace Scenario {
namespace {

Objects::TextBox* OpenBox(IScenarioScreen& screen) {
  Objects::TextBox* box = screen.GetCurrentTextBox();
  return box && box->closing != 1 ? box : nullptr;
}

}  // namespace

void IScenarioState::ForwardLButtonDown(IScenarioScreen& screen, const Input::Point& position) {
  if (Objects::TextBox* box = OpenBox(screen)) box->windowLayout.OnLButtonDown(position);
}

void IScenarioState::ForwardLButtonUp(IScenarioScreen& screen, const Input::Point& position) {
  if (Objects::TextBox* box = OpenBox(screen)) box->windowLayout.OnLButtonUp(position);
}

bool IScenarioState::OnBoxButton(IScenarioScreen& screen, const Input::Point& position) {
  const Objects::TextBox* box = OpenBox(screen);
  return box && box->HasButtonAt(position);
}

void IScenarioState::ForwardMouseMove(IScenarioScreen& screen, const Input::Point& position) {
  if (Objects::TextBox* box = OpenBox(screen)) box->windowLayout.OnMouseMove(position);
}

namespace PageSteps {

void StopVoice(Objects::TextBox& box) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!box.voiceName.empty() && sounds) sounds->Stop(box.voiceName);
  box.voiceName.clear();
}

void MarkRead(const Objects::TextBox& box) {
  if (auto* marks = AlreadyReadTextManager::GetInstance()) marks->MarkRead(box.scriptName, box.sourceLine);
}

std::uint32_t Elapsed(std::uint32_t since) { return Platform::TimeGetTime() - since; }

int AutoSpeed() {
  const auto* options = Variable::Preference::GetInstance();
  return options ? std::clamp(options->automodespeed, 0, 2) : 0;
}

std::uint32_t LetterCount(const Objects::TextBox& box) {
  return static_cast<std::uint32_t>(box.message.letters.size());
}

}  // namespace PageSteps
}  // namespace Scenario
