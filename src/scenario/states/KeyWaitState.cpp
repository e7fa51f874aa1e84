#include "scenario/states/KeyWaitState.h"

#include "audio/SoundManager.h"
#include "objects/TextBox.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"

namespace Scenario {
namespace {

StateId EndWait(ScenarioConductor& conductor) {
  conductor.waitDuration = 0;
  conductor.waitStartTime = 0;
  return StateId::Playing;
}

}  // namespace

StateId KeyWaitState::Update(IScenarioScreen& screen) {
  ScenarioConductor& conductor = screen.GetConductor();
  const auto duration = static_cast<std::uint32_t>(conductor.waitDuration);
  if (duration != 0 && PageSteps::Elapsed(conductor.waitStartTime) > duration) advanceRequested = 1;
  if (advanceRequested == 0) return StateId::KeyWait;
  const std::string* pending = screen.GetPendingMenuButton();
  if (pending && !pending->empty()) return StateId::KeyWait;
  advanceRequested = 0;
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (!box) return EndWait(conductor);
  if (!box->message.IsComplete()) {
    box->message.RevealAll();
    return StateId::KeyWait;
  }
  // The only step that unloads the voice; the others stop it.
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->Unload(box->voiceName);
  box->voiceName.clear();
  return EndWait(conductor);
}

StateId KeyWaitState::UpdateAuto(IScenarioScreen& screen) {
  ScenarioConductor& conductor = screen.GetConductor();
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (box && !box->voiceName.empty() && box->voiceEnded == 0) return StateId::KeyWait;
  const std::uint32_t letters = box ? PageSteps::LetterCount(*box) : 0;
  const std::uint32_t waitTime = kAutoMsPerLetter[PageSteps::AutoSpeed()] * letters;
  if (PageSteps::Elapsed(conductor.waitStartTime) < waitTime) return StateId::KeyWait;
  if (box) PageSteps::StopVoice(*box);
  conductor.waitStartTime = 0;
  return StateId::Playing;
}

StateId KeyWaitState::UpdateSkip(IScenarioScreen& screen) {
  if (Objects::TextBox* box = screen.GetCurrentTextBox()) PageSteps::StopVoice(*box);
  return StateId::Playing;
}

}  // namespace Scenario
