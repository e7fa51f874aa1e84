// Saves made on the sample script's scenery (tools/orvtools/samplescenery.py) and loaded
// on the running play screen. One speaker line opens the scenery's first page; the pages
// after it name no speaker, and each changes the stage before its words. A save made on
// one of them, also while its words are still appearing, comes back on that page over the
// stage it had, and the next click plays on to the page after it with no line in the log.
// A page that a save place, a jump or a choice led play to, loaded and saved again before
// any click, is saved again as its first save had it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/select/SelectState.h"
#include "harness/PlayScreenGame.h"
#include "io/DataBaseManager.h"
#include "io/ObjectDataRow.h"
#include "io/SaveManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "support/LogText.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"

namespace {

using Scenario::StateId;

// The scenery's first line in the sample script (tools/orvtools/samplegame.py).
constexpr int kSceneryLine = 22;

// Each leads play to the page "後のページです。" through a place that stops play, over a
// room and a girl put up before it; a tag stands between the place and the page's words.
const std::vector<std::string> kStage = {"<set position=\"背景下\" object=\"sample_room.png\">",
                                         "<set position=\"立ち絵中\" object=\"sample_girl\">", "＠案内人",
                                         "前のページです。<pb>"};
std::vector<std::string> AfterStage(std::vector<std::string> place) {
  place.insert(place.begin(), kStage.begin(), kStage.end());
  return place;
}
const std::vector<ExtraScript> kLedScripts = {
    {"saveplace.qz", AfterStage({"<asksave>", "<save>", "後のページです。<pb>"})},
    {"jump.qz", AfterStage({"<jump block=\"after\">", "跳ばされるページです。<pb>", "<block name=\"after\">",
                            "<value name=\"choice\" value=\"2\">", "後のページです。<pb>"})},
    {"choice.qz", AfterStage({"<select>", "<case value=\"一\" block=\"one\">", "<case value=\"二\" block=\"two\">",
                              "</select>", "<block name=\"one\">", "<value name=\"choice\" value=\"1\">",
                              "後のページです。<pb>", "<block name=\"two\">", "二のページです。<pb>"})},
};

// A page of the scenery to save on, by its words, and the page the next click shows.
struct SavedPage {
  const char* words;
  bool whileAppearing;
  const char* next;
};

class SampleLoadedPageEndToEndTest : public PlayScreenGame {
protected:
  static void SetUpTestSuite() { BuildSuiteGame("loaded-page", kLedScripts); }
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

  // The list of choices is open and takes the player's answer.
  bool ChoiceWaits() const {
    const auto* choice = dynamic_cast<Scenario::SelectState*>(play->conductor.CurrentState());
    return choice && choice->selectObject->state == Objects::SelectObject::Waiting;
  }
  // What a save keeps of where play goes on and of the stage.
  struct Saved {
    std::string script;
    int line = -1;
    std::vector<std::string> stage;
  };
  static Saved Read(int playDataId) {
    Saved saved;
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    EXPECT_TRUE(Variable::PlayData::ReadResumePoint(saveData, playDataId, saved.script, saved.line));
    std::vector<IO::ObjectDataRow> rows;
    EXPECT_TRUE(IO::ObjectDataRow::ReadAll(saveData, playDataId, rows));
    for (const IO::ObjectDataRow& row : rows)
      saved.stage.push_back(std::to_string(row.layer) + " " + row.type + " " + row.name + " " +
                            std::to_string(row.x) + "," + std::to_string(row.y) + " " + std::to_string(row.alpha));
    return saved;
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

struct LedCase {
  const char* script;
  // Where the place has play go on: the line after the save place, or after the block the
  // jump or the choice went to.
  int line;
};

// The list of two: its first box, 480 x 56 from (272, 190).
constexpr int kFirstChoiceX = 272 + 240, kFirstChoiceY = 190 + 28;

TEST_F(SampleLoadedPageEndToEndTest, APageLedToBySavePlaceJumpOrChoiceIsSavedAgainAsItsFirstSaveHadIt) {
  const LedCase cases[] = {{"saveplace", 5}, {"jump", 7}, {"choice", 9}};
  auto& saves = *IO::SaveManager::GetInstance();
  for (const LedCase& c : cases) {
    SCOPED_TRACE(c.script);
    play->ClearStage();
    play->conductor.Start(c.script);
    ASSERT_TRUE(UntilPage("前のページです。"));
    Click(500, 300);
    if (std::string(c.script) == "choice") {
      ASSERT_TRUE(harness->RunUntil([&] { return ChoiceWaits(); }));
      Click(kFirstChoiceX, kFirstChoiceY);
    }
    ASSERT_TRUE(UntilPage("後のページです。"));
    ASSERT_TRUE(saves.Save(1, *play).written);
    const Saved first = Read(1);
    EXPECT_EQ(first.script, c.script);
    EXPECT_EQ(first.line, c.line);
    EXPECT_EQ(first.stage.size(), 2u) << "the room and the girl";

    ASSERT_TRUE(saves.Load(*play, 1));
    ASSERT_TRUE(UntilPage("後のページです。"));
    ASSERT_TRUE(saves.Save(2, *play).written);
    const Saved again = Read(2);
    EXPECT_EQ(again.script, first.script);
    EXPECT_EQ(again.line, first.line);
    EXPECT_EQ(again.stage, first.stage);

    ASSERT_TRUE(saves.Load(*play, 2));
    EXPECT_TRUE(UntilPage("後のページです。")) << Shown();
  }
}

}  // namespace
