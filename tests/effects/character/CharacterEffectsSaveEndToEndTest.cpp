// The affection, virus and feather effects through the effect command on the sample
// game's play screen, whose table "effect" keeps the two endless virus effects with a
// save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "effects/character/VirusEffects.h"
#include "harness/PlayScreenGame.h"
#include "io/SaveManager.h"
#include "objects/ObjectManager.h"
#include "scenes/ScenarioScene.h"

namespace {

using Scenario::StateId;

// The script places a character in the middle, starts four effects through the effect command and
// waits at the page break. Reaching the text's wait means all four commands have run.
const std::vector<std::string> kScript = {
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "<effect name=\"ウイルス回想\">",
    "<effect name=\"ウイルス噴射\">",
    "<effect name=\"好感度上昇\" position=\"立ち絵中\" argument=\"ミナ\">",
    "<effect name=\"ゼロウ死亡\" position=\"立ち絵中\">",
    "ウイルスの回想です。<pb>",
};

class CharacterEffectsSaveEndToEndTest : public PlayScreenGame {
protected:
  // The game is built around "virus.qz", holding kScript, in its own folder.
  void SetUp() override { StartGame({{"virus.qz", kScript}}, "character-effects-game"); }

  // The names come in layer order, so a comparison checks both which effects are present and their
  // order.
  std::vector<std::string> Names(int layer) const {
    std::vector<std::string> names;
    for (const auto& held : play->objectManager.layers[static_cast<std::size_t>(layer)]) names.push_back(held->name);
    return names;
  }
};

TEST_F(CharacterEffectsSaveEndToEndTest, TheEndlessVirusEffectsSurviveASaveAndStartAgainTheOthersAreNotKept) {
  play->conductor.Start("virus");
  ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId == StateId::TextWait; }));
  // After 45 frames the virus recollection has finished its veil, while the love-up and feather
  // effects are still running.
  harness->RunFrames(45);  // the veil is done after 41 frames; love-up and feathers last over 100
  EXPECT_EQ(Names(Objects::EffectFace), (std::vector<std::string>{"ウイルス回想"}));
  EXPECT_EQ(Names(Objects::EffectUpper), (std::vector<std::string>{"ウイルス噴射", "好感度上昇", "ゼロウ死亡"}));
  // The cast relies on the name check above: the front of the face layer is the virus
  // recollection.
  auto* memory = static_cast<Effects::VirusMemoryEffect*>(play->objectManager.layers[Objects::EffectFace].front().get());
  EXPECT_EQ(memory->veilState, Effects::VirusMemoryEffect::VeilDone);

  auto* saves = IO::SaveManager::GetInstance();
  ASSERT_TRUE(saves->Save(3, *play));
  // Clearing everything before the load means that whatever appears afterwards must come from the
  // save.
  Effects::EffectManager::GetInstance()->RemoveAllEffects();
  ASSERT_TRUE(saves->Load(*play, 3));
  EXPECT_EQ(Names(Objects::EffectFace), (std::vector<std::string>{"ウイルス回想"}));
  // Only the spray comes back on the upper layer; the love-up and feather effects are not kept.
  EXPECT_EQ(Names(Objects::EffectUpper), (std::vector<std::string>{"ウイルス噴射"}));
  memory = static_cast<Effects::VirusMemoryEffect*>(play->objectManager.layers[Objects::EffectFace].front().get());
  // The reloaded recollection starts its veil again instead of keeping the done state it was saved
  // in.
  EXPECT_EQ(memory->veilState, Effects::VirusMemoryEffect::VeilFadingIn);
}

}  // namespace
