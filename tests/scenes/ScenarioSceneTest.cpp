// The play screen's rules for the player's clicks, its load steps and its activation, on
// a screen whose text boxes are set up by hand.
#include "scenes/ScenarioScene.h"

#include <gtest/gtest.h>

#include "input/InputManager.h"
#include "scenario/CommandManager.h"
#include "scenario/ScenarioParser.h"
#include "scenario/ScriptCommand.h"
#include "scenario/states/TextWaitState.h"
#include "support/GameFolder.h"
#include "support/ScriptFiles.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;

// The four mouse-button transitions a table row can send; Send maps each one to exactly one of the
// scene's button handlers.
enum class ButtonEvent { LeftPress, LeftRelease, RightPress, RightRelease };

// One table row: the fields up to scriptVisible set up the scene before the event, and the rest
// are what the test expects afterwards. boxState and boxStateAfter hold Objects::Shown, Hidden,
// Opening or Closing, and tipsOpen picks TipsBox::Open or Closed.
struct InputCase {
  const char* name;
  ButtonEvent event;
  const char* box;
  int boxState;
  PlayMode mode;
  bool tipsOpen;
  int scriptVisible;
  // Expected:
  int boxStateAfter;
  PlayMode modeAfter;
  // Compared with TextWaitState::advanceRequested after the event. inputEnabled is compared with
  // input.inputEnabled, which every row resets to 1, so an expected 0 means the handler took the
  // click.
  int advanceRequested;
  int inputEnabled;
};

class ScenarioSceneTest : public testing::Test {
protected:
  // Builds a visible box tied to the conductor's text box view and stores it under its name,
  // destroying any earlier box of that name so each row starts fresh. It also makes the box
  // current. The returned reference points into scene.textBoxes and is invalid once a box with the
  // same name is added again.
  Objects::TextBox& AddBox(const std::string& name, int state) {
    auto box = std::make_unique<Objects::TextBox>();
    box->name = name;
    box->conductor = &scene.conductor.TextBoxView();
    box->visible = 1;
    box->state = state;
    Objects::TextBox& added = *box;
    scene.textBoxes[name] = std::move(box);
    scene.currentTextBoxName = name;
    return added;
  }

  // Every event uses the same point, so the rows differ only in button, box, mode, tips and
  // script-visibility state.
  void Send(ButtonEvent event) {
    const Input::Point at{100, 500};
    switch (event) {
      case ButtonEvent::LeftPress:
        return scene.OnLButtonDown(at);
      case ButtonEvent::LeftRelease:
        return scene.OnLButtonUp(at);
      case ButtonEvent::RightPress:
        return scene.OnRButtonDown(at);
      case ButtonEvent::RightRelease:
        return scene.OnRButtonUp(at);
    }
  }

  // Members are built in declaration order, so the folder, options, play record and input manager
  // exist before the scene and are destroyed after it.
  TestSupport::GameFolder folder;
  Variable::Preference preference;
  Variable::PlayData playData;
  Input::InputManager input;
  Scenes::ScenarioScene scene;
};

TEST_F(ScenarioSceneTest, ThePlayersClicksReachTheConductorOrActOnTheTextBox) {
  using Objects::Closing;
  using Objects::Hidden;
  using Objects::Opening;
  using Objects::Shown;
  const char* dialogue = "dialogue";
  const char* monologue = "monologue";
  const PlayMode normal = PlayMode::Normal;
  const PlayMode automatic = PlayMode::Auto;
  // For example, "left release reopens a hidden box" starts from a Hidden box with scriptVisible 1
  // and ends Opening with no advance and the click taken. The same release with scriptVisible 0
  // leaves the box Hidden and requests an advance instead.
  const InputCase cases[] = {
      {"left press reaches the state", ButtonEvent::LeftPress, dialogue, Shown, normal, false, 1, Shown, normal, 0, 1},
      {"left release advances", ButtonEvent::LeftRelease, dialogue, Shown, normal, false, 1, Shown, normal, 1, 1},
      {"left release reopens a hidden box", ButtonEvent::LeftRelease, dialogue, Hidden, normal, false, 1, Opening, normal, 0, 0},
      {"not while the script hides it", ButtonEvent::LeftRelease, dialogue, Hidden, normal, false, 0, Hidden, normal, 1, 1},
      {"left release closes the tips only", ButtonEvent::LeftRelease, dialogue, Shown, normal, true, 1, Shown, normal, 0, 0},
      {"left press ignored under the tips", ButtonEvent::LeftPress, dialogue, Shown, automatic, true, 1, Shown, automatic, 0, 1},
      {"left press ends auto", ButtonEvent::LeftPress, dialogue, Shown, automatic, false, 1, Shown, normal, 0, 0},
      {"skip ends as auto does", ButtonEvent::LeftPress, dialogue, Shown, PlayMode::SkipAll, false, 1, Shown, normal, 0, 0},
      {"the jump goes on", ButtonEvent::LeftPress, dialogue, Shown, PlayMode::Jump, false, 1, Shown, PlayMode::Jump, 0, 1},
      {"left release in auto advances", ButtonEvent::LeftRelease, dialogue, Shown, automatic, false, 1, Shown, automatic, 1, 1},
      {"right press closes the box", ButtonEvent::RightPress, dialogue, Shown, normal, false, 1, Closing, normal, 0, 1},
      {"right press opens a hidden box", ButtonEvent::RightPress, dialogue, Hidden, normal, false, 1, Opening, normal, 0, 1},
      {"not while the script hides it", ButtonEvent::RightPress, dialogue, Shown, normal, false, 0, Shown, normal, 0, 1},
      {"right press ends auto only", ButtonEvent::RightPress, dialogue, Shown, automatic, false, 1, Shown, normal, 0, 0},
      {"right press closes the tips only", ButtonEvent::RightPress, dialogue, Shown, normal, true, 1, Shown, normal, 0, 0},
      {"right release hides the box", ButtonEvent::RightRelease, dialogue, Shown, normal, false, 1, Closing, normal, 0, 1},
      {"in auto as well", ButtonEvent::RightRelease, dialogue, Shown, automatic, false, 1, Closing, automatic, 0, 1},
      {"not the monologue", ButtonEvent::RightRelease, monologue, Shown, normal, false, 1, Shown, normal, 0, 1},
      {"right release ignored under the tips", ButtonEvent::RightRelease, dialogue, Shown, normal, true, 1, Shown, normal, 0, 1},
  };
  // Links the conductor back to this scene before any event is sent, as every test here that
  // drives the conductor does first.
  scene.conductor.scene = &scene;
  // The states table is indexed by StateId, and this cast relies on the TextWait entry being a
  // TextWaitState.
  auto& wait = static_cast<Scenario::TextWaitState&>(*scene.conductor.states[StateId::TextWait]);
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Objects::TextBox& box = AddBox(c.box, c.boxState);
    scene.conductor.stateId = StateId::TextWait;
    scene.conductor.mode = c.mode;
    scene.scriptTextBoxVisible = c.scriptVisible;
    scene.tipsBox.state = c.tipsOpen ? Objects::TipsBox::Open : Objects::TipsBox::Closed;
    // Clears the advance request so a request left by an earlier row cannot show up in this row's
    // check.
    wait.ClearFlag();
    input.inputEnabled = 1;

    Send(c.event);
    EXPECT_EQ(box.state, c.boxStateAfter);
    EXPECT_EQ(scene.conductor.mode, c.modeAfter);
    EXPECT_EQ(wait.advanceRequested, c.advanceRequested);
    EXPECT_EQ(input.inputEnabled, c.inputEnabled);
    // Tips are only checked when the row expects the click to be taken: the open tips box must
    // then be Closing.
    if (c.tipsOpen && c.inputEnabled == 0) {
      EXPECT_EQ(scene.tipsBox.state, Objects::TipsBox::Closing);
    }
  }
}

TEST_F(ScenarioSceneTest, APressLeavesAutoAloneInTheSceneWaitAndTheTouchState) {
  scene.conductor.scene = &scene;
  AddBox("dialogue", Objects::Shown);
  // Both states start in Auto, and the press must not drop to Normal, unlike the "left press ends
  // auto" row in TextWait.
  for (StateId state : {StateId::SceneWait, StateId::Skinship}) {
    scene.conductor.stateId = state;
    scene.conductor.mode = PlayMode::Auto;
    input.inputEnabled = 1;
    scene.OnLButtonDown(Input::Point{1, 1});
    EXPECT_EQ(scene.conductor.mode, PlayMode::Auto);
  }
  // The loop leaves the conductor in Skinship, so this right press is checked in the touch state.
  scene.OnRButtonDown(Input::Point{1, 1});
  EXPECT_EQ(scene.textBoxes["dialogue"]->state, Objects::Shown) << "the touch state keeps the box";
}

// Activate runs before any box or script exists: it must still copy ifResult from the play record,
// and a following Update and release must not start play.
TEST_F(ScenarioSceneTest, ActivationBeforeInitializationIsSafe) {
  playData.ifResult = 7;
  playData.eventGraphicName = "ev01";
  const int cgClickShown = scene.cgClickLayout.visible;
  scene.Activate();
  EXPECT_EQ(scene.conductor.ifResult, 7);
  EXPECT_EQ(scene.cgClickLayout.visible, cgClickShown) << "no box yet: the CG-click layout is left alone";
  scene.Update();
  scene.OnLButtonUp(Input::Point{1, 1});
  EXPECT_EQ(scene.conductor.stateId, StateId::None);
}

// Records each element run: "tag" or its letter.
class Recorder : public Scenario::ScriptCommand {
public:
  explicit Recorder(std::vector<std::string>& log) : log(log) {}
  StateId Execute(Scenes::Scene*, const Scenario::Element& element) override {
    log.push_back(element.name == "letter" ? element.GetAttribute("value") : element.name);
    return element.name == "pb" ? StateId::TextWait : StateId::Playing;
  }
  // The log belongs to the test, and all three registered recorders write into the same vector.
  std::vector<std::string>& log;
};

struct ResumeCase {
  int savedLine;
  int resumedLine;
  const char* firstElement;
};

TEST_F(ScenarioSceneTest, ALoadResumesAtTheSavedLineOrOnTheVoiceLineJustBeforeIt) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"本編", {"<voice name=\"v1\">", "声<pb>", "次<pb>"}}}));
  std::vector<std::string> log;
  Scenario::CommandManager commands;
  for (const char* tag : {"voice", "letter", "pb"}) commands.commands[tag] = std::make_unique<Recorder>(log);
  scene.conductor.scene = &scene;
  Objects::TextBox& box = AddBox("dialogue", Objects::Shown);
  const ResumeCase cases[] = {{0, 0, "voice"}, {1, 0, "voice"}, {2, 2, "次"}};
  for (const ResumeCase& c : cases) {
    SCOPED_TRACE(c.savedLine);
    // Starting and running one update, then setting Auto and a speaker name, gives ResetConductor
    // state to clear.
    scene.conductor.Start("本編");
    scene.conductor.Update();
    scene.conductor.mode = PlayMode::Auto;
    box.speakerName = "花子";
    scene.ResetConductor();
    EXPECT_EQ(scene.conductor.stateId, StateId::None);
    EXPECT_EQ(scene.conductor.mode, PlayMode::Normal);
    EXPECT_TRUE(box.speakerName.empty()) << "the boxes are emptied";

    playData.scriptFile = "本編";
    playData.scriptLine = c.savedLine;
    log.clear();
    // ResumeAfterLoad reads scriptFile and scriptLine from the play record and may move scriptLine
    // back. It leaves the conductor Playing, but no element runs until the next Update.
    scene.ResumeAfterLoad();
    EXPECT_EQ(playData.scriptLine, c.resumedLine);
    EXPECT_EQ(scene.conductor.stateId, StateId::Playing);
    scene.conductor.Update();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.firstElement);
  }
  // A script name with no file behind it must leave the state at None.
  playData.scriptFile = "無い";
  scene.ResumeAfterLoad();
  EXPECT_EQ(scene.conductor.stateId, StateId::None) << "a missing script leaves play stopped";
}

}  // namespace
