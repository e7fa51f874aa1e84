/*
 * Runs a choice in the scenario. OnEnter gives the play screen's case texts to the select list,
 * reopens the text box and locks jumping. Each Update holds the skip, auto and jump buttons off,
 * and once the list reports Finished it calls JumpToChosenBlock. That method finds the line of the
 * chosen case's block, clears the cases, leaves the state, jumps the conductor there and records
 * where to resume. OnLeave releases the list, turns the buttons back on (jump per preference) and
 * unlocks jumping. Mouse events go to the screen first and then to the list; keys go only to the
 * list.
 */
#include "game/select/SelectState.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "objects/TextBox.h"
#include "scenario/BlockSearcher.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace Scenario {
namespace {

// Registers a factory under the select state's name so the conductor can create this state.
ORVANE_REGISTER(StateRegistrar, ScenarioConductor::kSelectStateName,
                               []() -> std::unique_ptr<IScenarioState> { return std::make_unique<SelectState>(); });

constexpr const char* kHeldButtons[] = {"tbU_SKIP", "tbU_AUTO", "tbU_JUMP"};

// Null when the current scene is not a ScenarioScene; every caller checks for that.
Scenes::ScenarioScene* PlayScreen(IScenarioScreen& screen) {
  return dynamic_cast<Scenes::ScenarioScene*>(screen.GetScene());
}

void SetJumpLocked(int locked) {
  if (auto* play = Variable::PlayData::GetInstance()) play->jumpLocked = locked;
}

void EnableButton(Objects::TextBox& box, const char* name, int enabled) {
  if (Controls::Button* button = box.FindButton(name)) button->enabled = enabled;
}

// The case at the chosen position; a position past the cases takes the last one.
const Scenes::ScenarioScene::CaseItem* ChosenCase(const Scenes::ScenarioScene& play, int chosenIndex) {
  const auto& cases = play.ownedObjects;
  if (cases.empty()) return nullptr;
  // With three cases, index 5 gives case 2 and -1 gives case 0.
  return cases[static_cast<std::size_t>(std::clamp(chosenIndex, 0, static_cast<int>(cases.size()) - 1))].get();
}

}  // namespace

// Created and initialized once; SetChoices reuses it for each choice.
SelectState::SelectState() : selectObject(std::make_unique<Objects::WVTSelectObject>()) { selectObject->Initialize(); }

SelectState::~SelectState() = default;

void SelectState::OnEnter(IScenarioScreen& screen) {
  std::vector<std::string> texts;
  Scenes::ScenarioScene* play = PlayScreen(screen);
  if (play)
    for (const auto& item : play->ownedObjects) texts.push_back(item->value);
  selectObject->SetChoices(texts);
  if (play) play->currentTextBoxName = Scenes::ScenarioScene::kDefaultTextBox;
  Objects::TextBox* box = screen.GetCurrentTextBox();
  // Only a closing or hidden box is reopened; an opening or open box is left alone.
  if (box && (box->state == Objects::Closing || box->state == Objects::Hidden)) box->SetState(Objects::Opening);
  SetJumpLocked(1);
}

StateId SelectState::Update(IScenarioScreen& screen) {
  if (Objects::TextBox* box = screen.GetCurrentTextBox())
    for (const char* name : kHeldButtons) EnableButton(*box, name, 0);
  selectObject->Update();
  if (selectObject->state != Objects::SelectObject::Finished) return StateId::Select;
  // None means the jump did not bring the conductor back to playing.
  return JumpToChosenBlock(screen) ? StateId::Playing : StateId::None;
}

bool SelectState::JumpToChosenBlock(IScenarioScreen& screen) {
  ScenarioConductor& conductor = screen.GetConductor();
  const std::string script = conductor.scriptName;
  std::int32_t line = 0;
  Scenes::ScenarioScene* play = PlayScreen(screen);
  const Scenes::ScenarioScene::CaseItem* chosen = play ? ChosenCase(*play, selectObject->chosenIndex) : nullptr;
  // A block the script lacks gives its line count: play goes on at its end.
  if (chosen && !chosen->block.empty()) BlockSearcher().Search(script, chosen->block, "block", 0, line);
  if (play) play->DeleteOwnedObjects();
  OnLeave(screen);
  conductor.JumpToLine(script, static_cast<std::uint32_t>(line));
  // Read before stateId is overwritten on the next line.
  const bool reopened = conductor.stateId == StateId::Playing;
  // The conductor itself leaves this state for the playing one when Update returns.
  conductor.stateId = StateId::Select;
  // Stores the script name in the play data.
  if (auto* playData = Variable::PlayData::GetInstance()) playData->scriptFile = script;
  conductor.SetResumeLine(line);
  return reopened;
}

void SelectState::OnLeave(IScenarioScreen& screen) {
  selectObject->Release();
  if (Scenes::ScenarioScene* play = PlayScreen(screen)) play->DeleteOwnedObjects();
  if (Objects::TextBox* box = screen.GetCurrentTextBox()) {
    EnableButton(*box, "tbU_SKIP", 1);
    EnableButton(*box, "tbU_AUTO", 1);
    const auto* options = Variable::Preference::GetInstance();
    // The jump button follows the jumpmode preference and stays off when there are no preferences.
    EnableButton(*box, "tbU_JUMP", options ? options->jumpmode : 0);
  }
  // Undoes the lock set in OnEnter.
  SetJumpLocked(0);
}

void SelectState::Draw(IScenarioScreen&) { selectObject->Draw(); }

void SelectState::OnLButtonDown(IScenarioScreen& screen, const Input::Point& position) {
  // The screen sees the press before the list does.
  ForwardLButtonDown(screen, position);
  selectObject->OnLButtonDown(position);
}

void SelectState::OnLButtonUp(IScenarioScreen& screen, const Input::Point& position) {
  ForwardLButtonUp(screen, position);
  selectObject->OnLButtonUp(position);
}

void SelectState::OnMouseMove(IScenarioScreen& screen, const Input::Point& position) {
  ForwardMouseMove(screen, position);
  selectObject->OnMouseMove(position);
}

// Keys go only to the list.
void SelectState::OnKeyDown(IScenarioScreen&, std::int32_t key) { selectObject->OnKeyDown(key); }

}  // namespace Scenario
