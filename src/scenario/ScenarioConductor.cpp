/*
 * Drives one scenario script each frame through a map of state objects keyed by StateId. Start and
 * JumpToLine parse the first page on the main thread, then StartParseAhead swaps it into the
 * execution queue and starts a worker that parses the next page into the parse buffer.
 * JoinParseAhead must run before anything touches the parse buffer, parser or worker error, and
 * Stop joins first for that reason. Update runs the executor's pending commands, then one
 * mode-specific step of the current state, calling OnLeave and OnEnter only when the returned id
 * differs. Input is forwarded to the current state only while a play screen is set.
 */
#include "scenario/ScenarioConductor.h"

#include <exception>

#include "debug/DebugManager.h"
#include "objects/TextBox.h"
#include "scenario/ElementCollector.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioExecutor.h"
#include "scenario/ScenarioParser.h"
#include "scenario/states/EffectWaitState.h"
#include "scenario/states/KeyWaitState.h"
#include "scenario/states/PlayingState.h"
#include "scenario/states/SceneWaitState.h"
#include "scenario/states/SkinshipState.h"
#include "scenario/states/TextBoxWaitState.h"
#include "scenario/states/TextWaitState.h"
#include "scenario/states/TimeWaitState.h"
#include "settings/SettingManager.h"
#include "variables/PlayData.h"

namespace Scenario {
namespace {

void LoadIndicator(Objects::LayoutObject& indicator, const std::string& layoutName) {
  indicator.Load(layoutName);
  indicator.alpha = 255;
  indicator.ResetAccessories();
}

}  // namespace

ScenarioConductor::ScenarioConductor()
    : parseBuffer(std::make_unique<ElementCollector>()),
      executionQueue(std::make_unique<ElementCollector>()),
      parser(std::make_unique<ScenarioParser>(this)),
      executor(std::make_unique<ScenarioExecutor>(this)) {
  // Without a settings instance the three indicators are never loaded.
  if (const auto* settings = Setting::SettingManager::GetInstance()) {
    LoadIndicator(autoIndicator, settings->system.GetAutoMode());
    LoadIndicator(skipIndicator, settings->system.GetSkipMode());
    LoadIndicator(jumpIndicator, settings->system.GetJumpMode());
  }
  CreateStates();
}

ScenarioConductor::~ScenarioConductor() {
  // Joining first matters: the worker uses the parser and parse buffer reset below, and destroying
  // a joinable std::thread ends the process.
  Stop();
  autoIndicator.Release();
  skipIndicator.Release();
  jumpIndicator.Release();
  parseBuffer.reset();
  executionQueue.reset();
  parser.reset();
  executor.reset();
  DeleteStates();
}

void ScenarioConductor::CreateStates() {
  states[StateId::Playing] = std::make_unique<PlayingState>();
  states[StateId::KeyWait] = std::make_unique<KeyWaitState>();
  states[StateId::TimeWait] = std::make_unique<TimeWaitState>();
  // The choice state exists only if the game layer registered a factory; otherwise the map has no
  // Select entry and StateFor returns null for it.
  if (StateFactory select = Utility::FactoryRegistry<StateFactory>::Find(kSelectStateName))
    states[StateId::Select] = select();
  states[StateId::TextWait] = std::make_unique<TextWaitState>();
  states[StateId::TextBoxWait] = std::make_unique<TextBoxWaitState>();
  states[StateId::EffectWait] = std::make_unique<EffectWaitState>();
  states[StateId::SceneWait] = std::make_unique<SceneWaitState>();
  states[StateId::Skinship] = std::make_unique<SkinshipState>();
}

void ScenarioConductor::DeleteStates() {
  for (auto& entry : states) entry.second.reset();
  states.clear();
}

void ScenarioConductor::Start(const std::string& name) {
  // Stop runs before the open, so a failed open leaves stateId None and Update does nothing.
  Stop();
  if (!parser->Open(name)) return;
  scriptName = name;
  if (auto* play = Variable::PlayData::GetInstance()) play->scriptFile = name;
  TakePlayerNames();
  // Names are copied before this main-thread parse so it sees the current play record.
  parser->ParseNext();
  // Stop cleared both queues, so after the swap the executor holds the page just parsed and the
  // worker fills an empty buffer.
  StartParseAhead();
  stateId = StateId::Playing;
  newPage = 1;
  pageHasResumeLine = false;
  inSelectItem = 0;
}

void ScenarioConductor::JumpToLine(const std::string& name, std::uint32_t line) {
  Stop();
  if (!parser->Open(name)) return;
  scriptName = name;
  if (auto* play = Variable::PlayData::GetInstance()) play->scriptFile = name;
  TakePlayerNames();
  // The skip must precede the parse, or the first page would begin at the script's top.
  parser->SkipToLine(line);
  parser->ParseNext();
  StartParseAhead();
  stateId = StateId::Playing;
}

void ScenarioConductor::Stop() {
  JoinParseAhead();
  if (parser->IsOpen()) parser->Close();
  parser->lineCounter = 0;
  parseBuffer->Clear();
  executionQueue->Clear();
  stateId = StateId::None;
  inSelectItem = 0;
  ifResult = 0;
}

void ScenarioConductor::SetResumeLine(int line) {
  if (auto* play = Variable::PlayData::GetInstance()) play->scriptLine = line;
  pageHasResumeLine = true;
}

void ScenarioConductor::JoinParseAhead() {
  // With no worker running this returns without touching workerError.
  if (!parseThread.joinable()) return;
  parseThread.join();
  // The worker writes workerError only before it finishes, and it is read here only after join, so
  // the two threads never use it together.
  if (workerError.empty()) return;
  Debug::DebugManager::Log(workerError);
  workerError.clear();
}

void ScenarioConductor::StartParseAhead() {
  JoinParseAhead();
  // Safe only after the join above, since the worker writes parseBuffer while it runs.
  parseBuffer->Swap(*executionQueue);
  // Refreshed on the main thread before the worker starts, so the worker reads a settled copy
  // rather than the play record.
  TakePlayerNames();
  parseThread = std::thread(&ScenarioConductor::ParseThreadProc, this);
}

// An exception would end the process from the worker: the page ends where it stopped.
void ScenarioConductor::ParseThreadProc() {
  try {
    parser->ParseNext();
  } catch (const std::exception& error) {
    workerError = "scenario parse error (" + scriptName + "): " + error.what();
  } catch (...) {
    workerError = "scenario parse error (" + scriptName + ")";
  }
}

void ScenarioConductor::TakePlayerNames() {
  const auto* play = Variable::PlayData::GetInstance();
  // No play record yields empty names, so placeholders are replaced by nothing.
  playerNames = play ? PlayerNames{play->firstName, play->familyName} : PlayerNames{};
}

IScenarioState* ScenarioConductor::StateFor(StateId id) const {
  const auto found = states.find(id);
  return found == states.end() ? nullptr : found->second.get();
}

IScenarioState* ScenarioConductor::CurrentState() const { return StateFor(stateId); }

Objects::LayoutObject* ScenarioConductor::ModeIndicator() {
  switch (mode) {
    case PlayMode::Auto:
      return &autoIndicator;
    case PlayMode::SkipRead:
    // Both skip modes share one indicator.
    case PlayMode::SkipAll:
      return &skipIndicator;
    case PlayMode::Jump:
      return &jumpIndicator;
    default:
      return nullptr;
  }
}

void ScenarioConductor::Update() {
  IScenarioState* state = CurrentState();
  // Stopped (no state for the id) or no play screen yet: no pending commands run either.
  if (!state || !scene) return;
  // Pending commands run before the state step, so a step sees their effects this frame.
  executor->UpdatePending();
  if (Objects::LayoutObject* indicator = ModeIndicator()) indicator->Update();
  StateId next;
  // SkipRead, SkipAll and Jump all take the skip step.
  if (mode == PlayMode::Normal)
    next = state->Update(*scene);
  else if (mode == PlayMode::Auto)
    next = state->UpdateAuto(*scene);
  else
    next = state->UpdateSkip(*scene);
  // A step may have restarted the script and so changed the current id itself.
  if (next != stateId) {
    // The leaving state is looked up from the id now current, which after a restart inside the
    // step can differ from the state stepped above.
    if (IScenarioState* old = CurrentState()) old->OnLeave(*scene);
    if (IScenarioState* entered = StateFor(next)) entered->OnEnter(*scene);
  }
  // Assigned even when unchanged; an id with no state object then makes later Updates return
  // early.
  stateId = next;
}

void ScenarioConductor::DrawModeIndicator() {
  Objects::LayoutObject* indicator = ModeIndicator();
  const Objects::TextBox* box = scene ? scene->GetCurrentTextBox() : nullptr;
  // Drawn only over the dialogue text box, and only in a non-normal mode.
  if (indicator && box && box->name == Objects::TextBoxTypeNames::Dialogue) indicator->Draw();
}

template <class Call>
void ScenarioConductor::Forward(Call call) {
  IScenarioState* state = CurrentState();
  // A call made while stopped or before the screen exists is dropped.
  if (state && scene) call(*state, *scene);
}

void ScenarioConductor::OnLButtonDown(const Input::Point& position) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnLButtonDown(screen, position); });
}

void ScenarioConductor::OnLButtonUp(const Input::Point& position) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnLButtonUp(screen, position); });
}

void ScenarioConductor::OnRButtonDown(const Input::Point& position) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnRButtonDown(screen, position); });
}

void ScenarioConductor::OnRButtonUp(const Input::Point& position) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnRButtonUp(screen, position); });
}

void ScenarioConductor::OnMouseWheel(std::int32_t delta) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnMouseWheel(screen, delta); });
}

void ScenarioConductor::OnMouseMove(const Input::Point& position) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnMouseMove(screen, position); });
}

void ScenarioConductor::OnKeyDown(std::int32_t key) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnKeyDown(screen, key); });
}

void ScenarioConductor::OnKeyUp(std::int32_t key) {
  Forward([&](IScenarioState& state, IScenarioScreen& screen) { state.OnKeyUp(screen, key); });
}

void ScenarioConductor::SetTextBoxScriptName(const std::string& name) {
  if (scene) scene->SetTextBoxScriptName(name);
}

Scenes::Scene* ScenarioConductor::GetScene() const { return scene ? scene->GetScene() : nullptr; }

std::string ScenarioConductor::GetPlayScriptFile() const {
  const auto* play = Variable::PlayData::GetInstance();
  // Empty when there is no play record.
  return play ? play->scriptFile : std::string();
}

IO::IPlayScreen* ScenarioConductor::BoxView::GetPlayScreen() { return owner.scene; }

}  // namespace Scenario
