#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "objects/ITextBoxConductor.h"
#include "objects/LayoutObject.h"
#include "scenario/IExecutorHost.h"
#include "scenario/IParserHost.h"
#include "scenario/PlayMode.h"
#include "scenario/PlayerNames.h"
#include "scenario/StateId.h"
#include "util/FactoryRegistry.h"

namespace Input {
struct Point;
}

namespace Scenario {

class ElementCollector;
class IScenarioScreen;
class IScenarioState;
class ScenarioExecutor;
class ScenarioParser;

// The choice state belongs to the game layer, which registers it under "SelectState".
//   ORVANE_REGISTER(Scenario::StateRegistrar, ScenarioConductor::kSelectStateName, &MakeSelectState);
using StateFactory = std::unique_ptr<IScenarioState> (*)();
using StateRegistrar = Utility::Registrar<StateFactory>;

// Runs one scenario script on the play screen: each frame the delayed commands that are
// due, then one step of the current state by play mode. While a page runs on the main
// thread the next one is parsed on a worker, joined and swapped in when the page is used up.
class ScenarioConductor : public IParserHost, public IExecutorHost {
public:
  static constexpr const char* kSelectStateName = "SelectState";

  ScenarioConductor();
  ~ScenarioConductor() override;
  ScenarioConductor(const ScenarioConductor&) = delete;
  ScenarioConductor& operator=(const ScenarioConductor&) = delete;

  // From the first line; a script that cannot be opened leaves the conductor stopped.
  void Start(const std::string& name);
  // From a 0-based line; the page flag and the select-item flag stay.
  void JumpToLine(const std::string& name, std::uint32_t line);
  // Joins a running worker and discards every parsed element; calls no OnLeave.
  void Stop();
  // The line a load made on the page being played resumes at (the play record's line).
  void SetResumeLine(int line);
  // Waits for a running worker; a load does so before it writes what the worker reads.
  void JoinParseAhead();
  // The parsed page becomes the execution queue and the worker starts on the next.
  void StartParseAhead();
  void Update();
  void DrawModeIndicator();
  // The state object of the current id; null while stopped.
  IScenarioState* CurrentState() const;

  void OnLButtonDown(const Input::Point& position);
  void OnLButtonUp(const Input::Point& position);
  void OnRButtonDown(const Input::Point& position);
  void OnRButtonUp(const Input::Point& position);
  void OnMouseWheel(std::int32_t delta);
  void OnMouseMove(const Input::Point& position);
  void OnKeyDown(std::int32_t key);
  void OnKeyUp(std::int32_t key);

  // The parser's view of the conductor.
  ElementCollector& GetParseBuffer() override { return *parseBuffer; }
  std::string GetScriptName() const override { return scriptName; }
  bool HasPlayScreen() const override { return scene != nullptr; }
  PlayerNames GetPlayerNames() const override { return playerNames; }
  void SetTextBoxScriptName(const std::string& name) override;
  // The executor's view.
  ElementCollector& GetExecutionQueue() override { return *executionQueue; }
  PlayMode GetPlayMode() const override { return mode; }
  bool IsInSelectItem() const override { return inSelectItem != 0; }
  Scenes::Scene* GetScene() const override;
  std::string GetPlayScriptFile() const override;
  // What the play screen's text boxes are given.
  Objects::ITextBoxConductor& TextBoxView() { return textBoxView; }

  PlayMode mode = PlayMode::Normal;
  StateId stateId = StateId::None;
  // Engine clock: where the current timed wait or automatic advance counts from.
  std::uint32_t waitStartTime = 0;
  std::int32_t waitDuration = 0;
  std::string scriptName;
  // 1: the playing step clears the current text box before it runs elements.
  int newPage = 0;
  // Set once the page being played has the line a load made on it resumes at: the line of
  // the tag that opened it or led play to it, else the line of its first letter. A page end
  // and a start clear it.
  bool pageHasResumeLine = false;
  int inSelectItem = 0;
  int ifResult = 0;
  // The play screen; null until it initializes itself.
  IScenarioScreen* scene = nullptr;
  std::thread parseThread;
  std::unique_ptr<ElementCollector> parseBuffer;
  std::unique_ptr<ElementCollector> executionQueue;
  std::unique_ptr<ScenarioParser> parser;
  std::unique_ptr<ScenarioExecutor> executor;
  std::map<StateId, std::unique_ptr<IScenarioState>> states;
  Objects::LayoutObject autoIndicator;
  Objects::LayoutObject skipIndicator;
  Objects::LayoutObject jumpIndicator;

private:
  // The text boxes' view: the play mode, the voice-end time, the screen to snapshot.
  class BoxView : public Objects::ITextBoxConductor {
  public:
    explicit BoxView(ScenarioConductor& owner) : owner(owner) {}
    int GetPlayMode() const override { return static_cast<int>(owner.mode); }
    void SetVoiceEndTime(std::uint32_t time) override { owner.waitStartTime = time; }
    IO::IPlayScreen* GetPlayScreen() override;

  private:
    ScenarioConductor& owner;
  };

  void CreateStates();
  void DeleteStates();
  // The worker's body: one page, whatever goes wrong on the way.
  void ParseThreadProc();
  // Copies the play record's names for the parses to come; on the main thread only.
  void TakePlayerNames();
  IScenarioState* StateFor(StateId id) const;
  // Input reaches the current state only while the conductor runs on a play screen.
  template <class Call>
  void Forward(Call call);
  Objects::LayoutObject* ModeIndicator();

  // The worker reads this copy, never the play record a load may be writing.
  PlayerNames playerNames;
  // What stopped the worker's page, logged on the main thread after the join.
  std::string workerError;
  BoxView textBoxView{*this};
};

}  // namespace Scenario
