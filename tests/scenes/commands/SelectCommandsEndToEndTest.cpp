// The choice tags on the sample game's play screen: the cases gathered for the choice
// state, the modes a choice ends, and a choice's item run only when a jump arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "effects/EffectManager.h"
#include "harness/PlayScreenGame.h"
#include "objects/Layer.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;

// The fireworks inside a choice's item, then a page.
const std::vector<std::string> kItemScript = {
    "<selectitem>",
    "<effect name=\"花火\">",
    "</selectitem>",
    "止まりました。<pb>",
};

// Fixture that starts the play-screen game with one script, item.qz, holding kItemScript, so the
// commands can also be run straight on the play object without a script.
class SelectCommandsEndToEndTest : public PlayScreenGame {
protected:
  // Each test starts a fresh game, so the conductor's mode, inSelectItem and the jump button begin
  // from the game's own start.
  void SetUp() override { StartGame({{"item.qz", kItemScript}}); }

  // Builds an element by hand and runs the registered command for that tag on the play object. It
  // returns the state the command asks the conductor to enter.
  StateId Run(const std::string& tag, const std::string& value = "", const std::string& block = "") {
    Scenario::Element element;
    element.name = tag;
    // An empty value or block leaves the attribute out entirely, which is how the tests write a
    // case without it.
    if (!value.empty()) element.AddAttribute("value", value);
    if (!block.empty()) element.AddAttribute("block", block);
    return Scenario::CommandManager::GetInstance()->Find(tag)->Execute(play, element);
  }
  // Renders each gathered case as "value>block", in the order the objects sit in
  // play->ownedObjects.
  std::vector<std::string> Cases() const {
    std::vector<std::string> cases;
    for (const auto& item : play->ownedObjects) cases.push_back(item->value + ">" + item->block);
    return cases;
  }
  // Looks a button up by name on the text box currently shown; the tests use tbU_AUTO, tbU_SKIP
  // and tbU_JUMP.
  Controls::Button& BoxButton(const char* name) const { return *play->GetCurrentTextBox()->FindButton(name); }
};

}  // namespace

// A case missing its value or its block is dropped: of the four cases, only the two with both
// survive, in tag order. A /select with cases waits in Select. A /select whose only case was
// dropped goes on in Playing, with no choice to make.
TEST_F(SelectCommandsEndToEndTest, CasesWithValueAndBlockAreGatheredInOrderAndASecondSelectDropsThem) {
  EXPECT_EQ(Run("select"), StateId::Playing);
  EXPECT_EQ(Run("case", "はい", "yes"), StateId::Playing);
  EXPECT_EQ(Run("case", "だめ"), StateId::Playing);
  EXPECT_EQ(Run("case", "", "none"), StateId::Playing);
  EXPECT_EQ(Run("case", "いいえ", "no"), StateId::Playing);
  EXPECT_EQ(Cases(), (std::vector<std::string>{"はい>yes", "いいえ>no"}));
  EXPECT_EQ(Run("/select"), StateId::Select);

  Run("select");
  EXPECT_TRUE(Cases().empty());
  Run("case", "だめ");
  EXPECT_EQ(Run("/select"), StateId::Playing);
}

// selectstop 1 returns Auto and either skip mode to Normal, while selectstop 0 keeps them. Jump
// becomes Normal whatever the option says.
TEST_F(SelectCommandsEndToEndTest, ASelectEndsAutoAndSkipOnlyWhenTheOptionSaysAndAJumpAlways) {
  struct Case {
    PlayMode mode;
    int selectstop;
    PlayMode after;
  };
  const Case cases[] = {
      {PlayMode::Auto, 1, PlayMode::Normal},       {PlayMode::Auto, 0, PlayMode::Auto},
      {PlayMode::SkipAll, 1, PlayMode::Normal},    {PlayMode::SkipRead, 0, PlayMode::SkipRead},
      {PlayMode::Jump, 0, PlayMode::Normal},       {PlayMode::Normal, 1, PlayMode::Normal},
  };
  auto* options = Variable::Preference::GetInstance();
  auto* playData = Variable::PlayData::GetInstance();
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(test.mode)) + " selectstop " + std::to_string(test.selectstop));
    options->selectstop = test.selectstop;
    play->conductor.mode = test.mode;
    // Reset each pass so that only the Jump case's clearing of inSelectItem and locking of the
    // jump shows up.
    play->conductor.inSelectItem = 1;
    playData->jumpLocked = 0;
    BoxButton("tbU_AUTO").SetSelected(1);
    BoxButton("tbU_SKIP").SetSelected(1);
    BoxButton("tbU_JUMP").enabled = 1;
    Run("select");
    EXPECT_EQ(play->conductor.mode, test.after);
    // The auto and skip buttons lose their selection exactly when the mode ends Normal. For
    // example, Auto with selectstop 0 stays Auto and both stay 1, while Normal with selectstop 1
    // clears them.
    const int cleared = test.after == PlayMode::Normal ? 0 : 1;
    EXPECT_EQ(BoxButton("tbU_AUTO").selected, cleared);
    EXPECT_EQ(BoxButton("tbU_SKIP").selected, cleared);
    // Only the end of a jump locks the jump button and leaves the choice's item.
    const bool jumped = test.mode == PlayMode::Jump;
    EXPECT_EQ(BoxButton("tbU_JUMP").enabled, jumped ? 0 : 1);
    EXPECT_EQ(playData->jumpLocked, jumped ? 1 : 0);
    EXPECT_EQ(play->conductor.inSelectItem, jumped ? 0 : 1);
  }
}

// /selectitem with no selectitem before it still leaves the item, sets Normal, disables the jump
// button, sets jumpLocked and resets the box's closing flag.
TEST_F(SelectCommandsEndToEndTest, TheEndOfAnItemWithoutItsStartStillLocksTheJumpAndFreesTheBox) {
  Objects::TextBox& box = *play->GetCurrentTextBox();
  box.closing = 1;
  BoxButton("tbU_JUMP").enabled = 1;
  play->conductor.inSelectItem = 1;
  EXPECT_EQ(Run("/selectitem"), StateId::Playing);
  EXPECT_EQ(play->conductor.inSelectItem, 0);
  EXPECT_EQ(play->conductor.mode, PlayMode::Normal);
  EXPECT_EQ(BoxButton("tbU_JUMP").enabled, 0);
  EXPECT_EQ(Variable::PlayData::GetInstance()->jumpLocked, 1);
  EXPECT_EQ(box.closing, 0);
}

// The fireworks inside the item reach the EffectLower layer only in Jump mode. In every mode the
// item ends with inSelectItem 0 and the jump button disabled.
TEST_F(SelectCommandsEndToEndTest, AnItemRunsItsStageCommandsOnlyWhenAJumpArrivesAndEndsTheJump) {
  struct Case {
    PlayMode mode;
    std::size_t effects;
  };
  const Case cases[] = {{PlayMode::Normal, 0}, {PlayMode::Auto, 0}, {PlayMode::Jump, 1}};
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.mode));
    // Cleared each pass so the layer count belongs to this mode alone.
    Effects::EffectManager::GetInstance()->RemoveAllEffects();
    play->conductor.mode = test.mode;
    play->conductor.Start("item");
    // TextWait is reached at the <pb> after the item, so the whole item has run by then.
    ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId == StateId::TextWait; }));
    EXPECT_EQ(play->objectManager.layers[Objects::EffectLower].size(), test.effects);
    EXPECT_EQ(play->conductor.inSelectItem, 0);
    EXPECT_EQ(play->conductor.mode, test.mode == PlayMode::Jump ? PlayMode::Normal : test.mode);
    EXPECT_EQ(BoxButton("tbU_JUMP").enabled, 0);
  }
}
