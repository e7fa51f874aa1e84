// Choices on the sample game's play screen: the list of "ADV_select3", answered by keys
// and by the mouse, and play going on at the chosen case's block.
#include "game/select/SelectState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "harness/PlayScreenGame.h"
#include "input/KeyCode.h"
#include "objects/TextBox.h"
#include "variables/PlayData.h"
#include "variables/VariableManager.h"
#include "variables/Preference.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;

// The blocks set "choice" and their speaker lines are 8, 12 and 16; a choice never runs
// line 5.
const std::vector<std::string> kChoose = {
    "<select>",
    "<case value=\"一\" block=\"b1\">",
    "<case value=\"二\" block=\"b2\">",
    "<case value=\"三\" block=\"b3\">",
    "</select>",
    "選ばれませんでした。<pb>",
    "<block name=\"b1\">",
    "<value name=\"choice\" value=\"1\">",
    "＠一",
    "一です。<pb>",
    "<block name=\"b2\">",
    "<value name=\"choice\" value=\"2\">",
    "＠二",
    "二です。<pb>",
    "<block name=\"b3\">",
    "<value name=\"choice\" value=\"3\">",
    "＠三",
    "三です。<pb>",
};

// A choice of three, then one of two in the third block; the second block is missing.
const std::vector<std::string> kTwice = {
    "<select>",
    "<case value=\"一\" block=\"b1\">",
    "<case value=\"二\" block=\"none\">",
    "<case value=\"三\" block=\"b3\">",
    "</select>",
    "<block name=\"b3\">",
    "<select>",
    "<case value=\"甲\" block=\"c1\">",
    "<case value=\"乙\" block=\"c2\">",
    "</select>",
    "<block name=\"c1\">",
    "＠甲",
    "甲です。<pb>",
    "<block name=\"c2\">",
    "＠乙",
    "乙です。<pb>",
    "<block name=\"b1\">",
};

// The sample list's boxes: 480 x 56 from x 272, the first at y 150, 80 apart.
constexpr int kBoxX = 272 + 200;
int BoxY(int box) { return 150 + 80 * box + 40; }

class SelectStateEndToEndTest : public PlayScreenGame {
protected:
  void SetUp() override { StartGame({{"choose.qz", kChoose}, {"twice.qz", kTwice}}); }

  Scenario::SelectState& State() const {
    return *dynamic_cast<Scenario::SelectState*>(play->conductor.states.at(StateId::Select).get());
  }
  // Runs until the list shown takes the player's answer.
  bool WaitForChoice() {
    return harness->RunUntil([&] {
      return play->conductor.stateId == StateId::Select &&
             State().selectObject->state == Objects::SelectObject::Waiting;
    });
  }
  // Runs until the chosen block's page waits for a click; the line it started on.
  int PageLine() {
    if (!harness->RunUntil([&] { return play->conductor.stateId == StateId::TextWait; })) return -1;
    return play->GetCurrentTextBox()->sourceLine;
  }
  Controls::Button& BoxButton(const char* name) const { return *play->GetCurrentTextBox()->FindButton(name); }
};

}  // namespace

TEST_F(SelectStateEndToEndTest, AChoiceByKeysOrByTheMouseGoesOnAtItsBlock) {
  struct Case {
    const char* how;
    std::vector<int> keys;
    int clickedBox;  // -1: none
    int line;
  };
  const Case cases[] = {
      {"Enter", {Input::kKeyEnter}, -1, 8},
      {"Down, keypad Enter", {Input::kKeyDown, Input::kKeyPadEnter}, -1, 12},
      {"Up from the first", {Input::kKeyUp, Input::kKeyUp, Input::kKeyUp, Input::kKeyEnter}, -1, 8},
      {"Left wraps", {Input::kKeyLeft, Input::kKeyEnter}, -1, 16},
      {"the third box clicked", {}, 2, 16},
      {"the second box clicked", {}, 1, 12},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.how);
    harness->input->MoveCursor(10, 10);
    play->conductor.Start("choose");
    ASSERT_TRUE(WaitForChoice());
    State().selectObject->chosenIndex = 0;
    for (int key : test.keys) Key(key);
    if (test.clickedBox >= 0) Click(kBoxX, BoxY(test.clickedBox));
    EXPECT_EQ(PageLine(), test.line);
    EXPECT_EQ(Variable::VariableManager::GetInstance()->GetValue("choice"), (test.line - 4) / 4);
    const auto* playData = Variable::PlayData::GetInstance();
    EXPECT_EQ(playData->scriptFile, "choose");
    EXPECT_EQ(playData->jumpLocked, 0);
    EXPECT_TRUE(play->ownedObjects.empty());
  }
}

TEST_F(SelectStateEndToEndTest, TheBurstStartsAtTheCursorAndTheListEndsOnlyWithItsLastSparkle) {
  play->conductor.Start("choose");
  ASSERT_TRUE(WaitForChoice());
  Objects::WVTSelectObject& list = *State().selectObject;
  harness->input->MoveCursor(900, 60);
  harness->RunFrames(1);
  Key(Input::kKeyEnter);
  EXPECT_EQ(list.glitterFlower.visible, 1);
  EXPECT_EQ(list.glitterFlower.kind, 2);
  EXPECT_EQ(list.glitterFlower.originX, 868.0f);
  EXPECT_EQ(list.glitterFlower.originY, 28.0f);
  ASSERT_TRUE(harness->RunUntil([&] {
    if (list.alpha <= 180) {
      EXPECT_NE(list.glitterFlower.mode, Effects::GlitterFlower::Emitting);
    }
    return play->conductor.stateId != StateId::Select;
  }));
  EXPECT_EQ(list.alpha, 0);
  EXPECT_TRUE(list.glitterFlower.sparkles.empty());
  EXPECT_EQ(list.glitterFlower.IsFinished(), 1);
}

TEST_F(SelectStateEndToEndTest, TheModeButtonsAreHeldOffDuringTheChoiceAndGivenBackAfter) {
  Variable::Preference::GetInstance()->jumpmode = 1;
  play->conductor.Start("choose");
  ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId == StateId::Select; }));
  EXPECT_EQ(Variable::PlayData::GetInstance()->jumpLocked, 1);
  for (const char* name : {"tbU_SKIP", "tbU_AUTO", "tbU_JUMP"}) BoxButton(name).enabled = 1;
  harness->RunFrames(1);
  for (const char* name : {"tbU_SKIP", "tbU_AUTO", "tbU_JUMP"}) EXPECT_EQ(BoxButton(name).enabled, 0) << name;

  // Auto play waits for the player's choice as well.
  play->conductor.mode = PlayMode::Auto;
  harness->RunFrames(120);
  EXPECT_EQ(play->conductor.stateId, StateId::Select);
  ASSERT_TRUE(WaitForChoice());
  play->conductor.mode = PlayMode::Normal;
  Key(Input::kKeyEnter);
  ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId != StateId::Select; }));
  for (const char* name : {"tbU_SKIP", "tbU_AUTO", "tbU_JUMP"}) EXPECT_EQ(BoxButton(name).enabled, 1) << name;
  EXPECT_EQ(Variable::PlayData::GetInstance()->jumpLocked, 0);
}

TEST_F(SelectStateEndToEndTest, AHighlightLeftPastTheNewListTakesItsLastChoiceAndAMissingBlockEndsTheScript) {
  play->conductor.Start("twice");
  ASSERT_TRUE(WaitForChoice());
  Key(Input::kKeyUp);  // from the first to the third
  Key(Input::kKeyEnter);
  ASSERT_TRUE(harness->RunUntil([&] { return Variable::PlayData::GetInstance()->scriptLine == 6; }));
  // The second list has two boxes; the highlight left at the third decides for the last.
  ASSERT_TRUE(WaitForChoice());
  EXPECT_EQ(State().selectObject->chosenIndex, 2);
  Key(Input::kKeyEnter);
  EXPECT_EQ(PageLine(), 14);

  play->conductor.Start("twice");
  ASSERT_TRUE(WaitForChoice());
  State().selectObject->chosenIndex = 1;
  Key(Input::kKeyEnter);
  ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId != StateId::Select; }));
  EXPECT_EQ(Variable::PlayData::GetInstance()->scriptLine, static_cast<int>(kTwice.size()));
}
