// The sample script's branches, jumps, sounds, save place and movie, played from the
// start of their block on the sample game's play screen, a page at a time by clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "harness/SceneGameTest.h"
#include "scenario/BlockSearcher.h"
#include "scenes/MovieScene.h"
#include "scenes/ScenarioScene.h"
#include "variables/PlayData.h"
#include "variables/VariableManager.h"

namespace {

using Scenario::StateId;

// What one page showed, and the music loaded while it waited.
struct Page {
  // The message's text once every letter is shown, as the page waited for a click.
  std::string text;
  bool firstTrack = false;
  bool secondTrack = false;
};

class SampleBranchesEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() { BuildGame("sample-branches", kSamplePlayScreenGame); }
  void SetUp() override { StartEngine(2); }

  // From the block's start to the page after the movie; the movie is clicked away.
  std::vector<Page> PlayBlock(int choice) {
    // Set before the jump, so the block's branch reads this value; choice 2 picks branches[2],
    // choice 0 picks branches[0].
    Variable::VariableManager::GetInstance()->SetValue("choice", choice);
    std::int32_t line = 0;
    EXPECT_TRUE(Scenario::BlockSearcher().Search("sample", "cond_start", "block", 0, line));
    scene->conductor.JumpToLine("sample", static_cast<std::uint32_t>(line));
    std::vector<Page> pages;
    auto* manager = Scenes::SceneManager::GetInstance();
    auto* sounds = Audio::SoundManager::GetInstance();
    // Sixteen turns bound the play; eight pages plus one movie fit well inside it.
    for (int turn = 0; turn < 16; ++turn) {
      // Waits either for the movie scene or for a page fully shown and waiting for a click; a
      // false result means neither came.
      const bool waiting = harness->RunUntil([&] {
        return dynamic_cast<Scenes::MovieScene*>(manager->currentScene) != nullptr ||
               (manager->currentScene == scene && scene->conductor.stateId == StateId::TextWait &&
                scene->GetCurrentTextBox()->message.IsComplete() == 1);
      });
      if (!waiting) break;
      // A movie records no page; the click below dismisses it.
      if (manager->currentScene == scene) {
        pages.push_back({scene->GetCurrentTextBox()->message.text, sounds->GetSound("bgm01") != nullptr,
                         sounds->GetSound("bgm02") != nullptr});
        // The page after the movie ends the block, so no click follows it.
        if (pages.back().text.find("短い動画") != std::string::npos) break;
      }
      Click(500, 300);
    }
    return pages;
  }
  static bool Shows(const Page& page, const std::string& words) { return page.text.find(words) != std::string::npos; }
};

TEST_F(SampleBranchesEndToEndTest, TheChoiceBranchesAndPlayJumpsAwayAndBackThroughMusicASaveAndAMovie) {
  const char* const branches[] = {"まだ何も選んでいません", "一つ目を選びました", "二つ目を選びました",
                                  "三つ目を選びました"};
  for (int choice : {2, 0}) {
    SCOPED_TRACE(choice);
    const std::vector<Page> pages = PlayBlock(choice);
    // Eight pages: music, branch, dice, jump, return, track change, save, after the movie.
    ASSERT_EQ(pages.size(), 8u);
    EXPECT_TRUE(Shows(pages[0], "音楽を流します"));
    EXPECT_TRUE(pages[0].firstTrack);
    EXPECT_TRUE(Shows(pages[1], branches[choice]));
    EXPECT_TRUE(Shows(pages[2], "さいころの目は"));
    const int dice = Variable::VariableManager::GetInstance()->GetValue("dice");
    EXPECT_TRUE(dice >= 0 && dice < 6);
    // The dice value is read after the block has played; values 3 to 5 take the larger branch, 0
    // to 2 the smaller.
    EXPECT_TRUE(Shows(pages[2], dice >= 3 ? "大きい方" : "小さい方"));
    EXPECT_TRUE(Shows(pages[3], "二つ目のスクリプト"));
    EXPECT_TRUE(Shows(pages[4], "戻ってきました"));
    EXPECT_TRUE(Shows(pages[5], "曲が替わりました"));
    EXPECT_TRUE(pages[5].secondTrack);
    // After the change, the first track is no longer loaded.
    EXPECT_FALSE(pages[5].firstTrack);
    EXPECT_TRUE(Shows(pages[6], "ここでセーブできます"));
    EXPECT_TRUE(Shows(pages[7], "短い動画でした"));
  }
}

}  // namespace
