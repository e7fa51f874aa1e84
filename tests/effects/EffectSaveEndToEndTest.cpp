// Effects kept with a save, loaded back through the save manager on the sample game's
// play screen, whose table "effect" keeps "花火" and "ウイルス噴射" with a save and not
// "好感度上昇". A load resumes at the page's speaker line, so the page's effect lines
// run again over the effects the save brought back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/PlayScreenGame.h"
#include "io/SaveManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"

namespace {

using Scenario::StateId;

const std::vector<std::string> kScript = {
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "＠案内人",
    "<effect name=\"花火\">",
    "<effect name=\"ウイルス噴射\">",
    "<effect name=\"好感度上昇\" position=\"立ち絵中\" argument=\"ミナ\">",
    "花火が上がりました。<pb>",
    "＠案内人",
    "<effect name=\"花火\">",
    "もう一つ上がりました。<pb>",
};

class EffectSaveEndToEndTest : public PlayScreenGame {
protected:
  int Count(const std::string& name) const {
    int count = 0;
    for (const auto& layer : play->objectManager.layers)
      for (const auto& held : layer) count += held->name == name ? 1 : 0;
    return count;
  }
  // Frames until the page waits with every letter shown.
  bool UntilPageShown() {
    return harness->RunUntil([&] {
      const Objects::TextBox* box = play->GetCurrentTextBox();
      return play->conductor.stateId == StateId::TextWait && box && box->message.IsComplete() == 1;
    });
  }
};

TEST_F(EffectSaveEndToEndTest, ALoadedPageStartsEachSavedEffectOnceAndALaterLineStartsItAgain) {
  StartGame({{"fireworks.qz", kScript}});
  play->conductor.Start("fireworks");
  ASSERT_TRUE(UntilPageShown());
  auto* saves = IO::SaveManager::GetInstance();
  ASSERT_TRUE(saves->Save(3, *play));

  ASSERT_TRUE(saves->Load(*play, 3));
  ASSERT_TRUE(UntilPageShown());
  EXPECT_EQ(Count("花火"), 1);
  EXPECT_EQ(Count("ウイルス噴射"), 1);
  // Not kept with the save: its line alone brings it back.
  EXPECT_EQ(Count("好感度上昇"), 1);

  Click(500, 500);
  EXPECT_TRUE(harness->RunUntil([&] { return Count("花火") == 2; }));
  EXPECT_EQ(Count("ウイルス噴射"), 1);
}

}  // namespace
