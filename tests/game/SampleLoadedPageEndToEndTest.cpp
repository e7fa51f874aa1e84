// Saves made on the sample script's scenery (tools/orvtools/samplescenery.py) and loaded
// on the running play screen. One speaker line opens the scenery's first page; the pages
// after it name no speaker, and each changes the stage before its words. A save made on
// one of them, also while its words are still appearing, comes back on that page over the
// stage it had, and the next click plays on to the page after it with no line in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/PlayScreenGame.h"
#include "io/SaveManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "support/LogText.h"
#include "util/TextUtility.h"

namespace {

using Scenario::StateId;

// The scenery's first line in the sample script (tools/orvtools/samplegame.py).
constexpr int kSceneryLine = 22;

// A page of the scenery to save on, by its words, and the page the next click shows.
struct SavedPage {
  const char* words;
  bool whileAppearing;
  const char* next;
};

class SampleLoadedPageEndToEndTest : public PlayScreenGame {
protected:
  static void SetUpTestSuite() { BuildSuiteGame("loaded-page"); }
  void SetUp() override {
    StartPlayScreen();
    play->conductor.JumpToLine("sample", kSceneryLine);
  }

  Objects::TextBox& Box() { return *play->GetCurrentTextBox(); }
  bool Holds(const char* words) {
    return play->GetCurrentTextBox() && Box().message.text.find(words) != std::string::npos;
  }
  bool Whole() {
    return play->conductor.stateId == StateId::TextWait && play->GetCurrentTextBox() &&
           Box().message.IsComplete() == 1;
  }
  // Runs until a page holding the words has them all on screen; with `appearing`, until
  // they have begun to appear.
  bool UntilPage(const char* words, bool appearing = false) {
    return harness->RunUntil([&] { return Holds(words) && (appearing ? Box().message.IsComplete() == 0 : Whole()); });
  }
  // The page clicked away; runs until another page is shown whole or has begun to show
  // the words.
  bool NextPage(const char* words = "") {
    const std::string shown = Box().message.text;
    Click(500, 300);
    return harness->RunUntil([&] { return Box().message.text != shown && (Whole() || (*words && Holds(words))); });
  }
  std::string Shown() { return Utility::ToUtf8(Box().message.text); }
  // The stage's pictures as layer and name.
  std::vector<std::string> Stage() const {
    std::vector<std::string> stage;
    for (std::size_t layer = 0; layer < play->objectManager.layers.size(); ++layer)
      for (const auto& held : play->objectManager.layers[layer])
        stage.push_back(std::to_string(layer) + " " + held->name);
    std::sort(stage.begin(), stage.end());
    return stage;
  }

  // Plays to the page, saves on it, loads the save and clicks once.
  void SaveAndLoadOn(const SavedPage& page) {
    ASSERT_TRUE(harness->RunUntil([&] { return Whole(); })) << "the scenery's first page";
    while (!Holds(page.words)) ASSERT_TRUE(NextPage(page.words)) << "after " << Shown();
    ASSERT_TRUE(UntilPage(page.words, page.whileAppearing));
    auto& saves = *IO::SaveManager::GetInstance();
    const int quickSave = saves.GetQuickSaveId();
    ASSERT_TRUE(saves.Save(quickSave, *play).written);
    if (page.whileAppearing) {
      ASSERT_TRUE(UntilPage(page.words));
    }
    const std::vector<std::string> stage = Stage();
    harness->log.Clear();

    ASSERT_TRUE(saves.Load(*play, quickSave));
    harness->RunUntil([&] { return Whole(); });
    EXPECT_TRUE(Holds(page.words)) << Shown();
    EXPECT_EQ(Stage(), stage);

    EXPECT_TRUE(NextPage());
    EXPECT_TRUE(Holds(page.next)) << Shown();
    EXPECT_EQ(Utility::ToUtf8(TestSupport::LogText(harness->log)), "");
  }
};

// The sixth page: the character has walked off and a picture is up on the upper
// background.
TEST_F(SampleLoadedPageEndToEndTest, ASavedPageAfterSeveralUnderOneSpeakerComesBackAndPlaysOn) {
  SaveAndLoadOn({"動く背景の前から退場します。", false, "イベント絵です。"});
}

// The second page, saved while the character changes her face and walks to the right.
TEST_F(SampleLoadedPageEndToEndTest, APageSavedWhileItsWordsAppearComesBackAndPlaysOn) {
  SaveAndLoadOn({"表情を変えて右へ歩きます。", true, "カメラが右の画面へ動きます。"});
}

}  // namespace
