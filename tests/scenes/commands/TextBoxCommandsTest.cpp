// The commands that close a text box, on a play screen whose box is set up by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/InputManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "support/GameFolder.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace {

using Scenario::StateId;

// One row per case: the tag names both the command looked up and the element handed to it, an
// empty visible string adds no attribute, and the last two fields are the expected state id and
// the box's state after the command runs.
struct CloseCase {
  const char* tag;
  const char* visible;
  int boxState;
  // Expected:
  StateId result;
  int boxStateAfter;
};

class TextBoxCommandsTest : public testing::Test {
protected:
  // Builds a dialogue box in the given state and makes it current; it is visible only when the
  // state is not Hidden. Each call stores it under the same name, so a later case's box takes the
  // earlier box's slot in scene.textBoxes.
  Objects::TextBox& AddBox(int state) {
    auto box = std::make_unique<Objects::TextBox>();
    box->name = Objects::TextBoxTypeNames::Dialogue;
    box->conductor = &scene.conductor.TextBoxView();
    box->state = state;
    box->visible = state == Objects::Hidden ? 0 : 1;
    // Taken before the move: only the owning pointer moves, so this reference stays valid for as
    // long as the scene keeps the box.
    Objects::TextBox& added = *box;
    scene.textBoxes[box->name] = std::move(box);
    scene.currentTextBoxName = Objects::TextBoxTypeNames::Dialogue;
    return added;
  }

  TestSupport::GameFolder folder;
  Variable::Preference preference;
  Variable::PlayData playData;
  Input::InputManager input;
  Scenario::CommandManager commands;
  Scenes::ScenarioScene scene;
};

// A box that is hidden is not updated, so a close would never end the wait: play goes on.
TEST_F(TextBoxCommandsTest, ClosingAnOpenBoxWaitsAndClosingAHiddenOneGoesOn) {
  const CloseCase cases[] = {
      {"/monologue", "", Objects::Shown, StateId::TextBoxWait, Objects::Closing},
      {"/monologue", "", Objects::Hidden, StateId::Playing, Objects::Hidden},
      {"textbox", "off", Objects::Shown, StateId::TextBoxWait, Objects::Closing},
      {"textbox", "off", Objects::Hidden, StateId::Playing, Objects::Hidden},
  };
  // Every case runs on the one fixture scene; AddBox swaps the box, but any other scene state set
  // by an earlier command carries over.
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " on a box in state " + std::to_string(c.boxState));
    Objects::TextBox& box = AddBox(c.boxState);
    Scenario::Element element;
    element.name = c.tag;
    // An empty string leaves the element without a visible attribute, as "/monologue" is written
    // in a script.
    if (*c.visible) element.AddAttribute("visible", c.visible);
    Scenario::ScriptCommand* command = commands.Find(c.tag);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Execute(&scene, element), c.result);
    EXPECT_EQ(box.state, c.boxStateAfter);
  }
}

}  // namespace
