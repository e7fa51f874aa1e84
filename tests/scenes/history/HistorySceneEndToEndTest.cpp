// The backlog pushed by name over a play screen that has played a short script: its lines
// newest at the bottom, its scrolling, its voices, its monologue box and the return to a
// page, headless with real pixels and the stepped clock.
#include <gtest/gtest.h>

#include <string>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "harness/SceneGameTest.h"
#include "io/DataBaseManager.h"
#include "scenario/HistoryManager.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/history/HistoryScene.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/ScreenPixels.h"

namespace {

using Scenario::StateId;
using Scenes::HistoryScene;
using TestSupport::Rgb;

// Colours the sample game is expected to paint: the entries' box ground, the guide's icon, the
// icon of the row その他, the return mark, the two backgrounds and the monologue box's frame.
const Rgb kBox{50, 40, 80}, kGuideIcon{220, 120, 40}, kOtherIcon{128, 128, 128}, kSceneBack{200, 60, 60};
const Rgb kRoom{70, 110, 160}, kGarden{60, 160, 70}, kMonologueFrame{20, 60, 60};
// SetUp clicks through six pages, and the seventh, "おわり", is left shown, so the history holds
// kPages + 1 = 7 lines.
constexpr int kPages = 6;

// Six pages: two voiced ones over the room, then the garden, a monologue page and two more.
// The monologue window stays current after it closes until "textbox" opens the dialogue
// window again. A page after a line that ends the page before begins with that line's
// break ("<br>"), the first page alone without. The script is handed to Python in UTF-8.
const char* const kBuildGame = reinterpret_cast<const char*>(u8R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, samplehistory, samplescenery, sampletextbox, script
out = sys.argv[2]
resource = os.path.dirname(samplegame.build_for_scene(out, "TestScene", {"StartScriptFile": "backlog"}))
sampletextbox.write(resource)
samplescenery.write(resource)
samplehistory.write(resource)
script.write(os.path.join(resource, "Scenario", "backlog.qz"), [
    '<set position="背景下" object="sample_room.png">',
    '<voice name="bl_voice_a">', '＠案内人', '一ページ目<pb>',
    '<voice name="bl_voice_b">', '＠案内人', '二ページ目<pb>',
    '<set position="背景下" object="sample_garden.png">', '＠案内人', '三ページ目<pb>',
    '<monologue>', '（四ページ目）<pb>', '</monologue>', '<textbox>',
    '＠ゲスト', '五ページ目<pb>', '＠案内人', '六ページ目<pb>', '＠案内人', 'おわり<pb>'])
)");

class HistorySceneEndToEndTest : public SceneGameTest<Scenes::Scene> {
protected:
  // Builds the game once for the whole suite; each test then starts its own engine on it in SetUp.
  static void SetUpTestSuite() { BuildGame("history-game", kBuildGame); }

  void SetUp() override {
    StartEngine(1);
    // TestScene opens the play screen on the start script "backlog"; play is assigned inside the
    // predicate once that screen is current.
    ASSERT_TRUE(harness->RunUntil([&] { return (play = dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene)) != nullptr; }));
    // Each click comes only once the page is wholly shown, so six clicks leave the seventh and
    // last page on screen.
    for (int page = 0; page < kPages; ++page) {
      ASSERT_TRUE(harness->RunUntil([&] { return PageShown(); }));
      Click(500, 300);
    }
    ASSERT_TRUE(harness->RunUntil([&] { return PageShown(); }));
    ASSERT_EQ(History().count, kPages + 1);
  }

  static Scenes::SceneManager& Manager() { return *Scenes::SceneManager::GetInstance(); }
  static Scenario::HistoryManager& History() { return *Scenario::HistoryManager::GetInstance(); }
  static Audio::SoundManager& Sound() { return *Audio::SoundManager::GetInstance(); }

  // False while the backlog is over the play screen, because the play screen must be the current
  // scene.
  bool PageShown() const {
    const Objects::TextBox* box = play->GetCurrentTextBox();
    return Manager().currentScene == play && play->conductor.stateId == StateId::TextWait && box &&
           box->state == Objects::Shown && box->message.IsComplete() == 1;
  }
  std::string PageText() const { return play->GetCurrentTextBox()->message.text; }

  // Pushes the backlog over the play screen the way the menu does, and waits past the fade.
  void OpenBacklog() {
    Manager().PushScene(Manager().CreateScene("HistoryScene"), play);
    backlog = dynamic_cast<HistoryScene*>(Manager().currentScene);
    ASSERT_NE(backlog, nullptr);
    Frames(20);
  }
  // Drops the cached pixels so that the next At reads the screen as it stands after these frames.
  void Frames(int count) {
    harness->RunFrames(count);
    screen.pixels.clear();
  }
  // Move, press and release each get a frame of their own, so the control sees the cursor over it
  // before the press.
  void Click(int x, int y) {
    harness->input->MoveCursor(x, y);
    Frames(1);
    harness->input->PressButton(0);
    Frames(1);
    harness->input->ReleaseButton(0);
    Frames(1);
  }
  // Buttons with the zoom click after it.
  void ClickAndSettle(int x, int y) {
    Click(x, y);
    Frames(20);
  }
  // Reads the screen once and serves later reads from the cache until Frames clears it.
  Rgb At(int x, int y) {
    if (screen.pixels.empty()) {
      EXPECT_TRUE(harness->ReadScreen(screen.pixels, screen.width, screen.height));
    }
    return screen.At(x, y);
  }
  // Entry n (0 to 3) of the screen: its frame, icon and buttons.
  static int Top(int n) { return 20 + 130 * n; }
  Rgb Frame(int n) { return At(40 + 400, Top(n) + 100); }
  Rgb Icon(int n) { return At(40 + 10 + 32, Top(n) + 10 + 32); }
  void ClickVoice(int n) { ClickAndSettle(40 + 730, Top(n) + 30); }
  void ClickReturn(int n) { ClickAndSettle(40 + 800, Top(n) + 30); }
  void ClickMonologue(int n) { ClickAndSettle(40 + 765, Top(n) + 80); }
  // The scroll buttons lie in one column at x 924: y 20 scrolls up by four, y 80 up by one, y 400
  // down by one and y 460 down by four.
  void ClickScroll(int y) { ClickAndSettle(924, y + 24); }
  int Thumb() const { return backlog->scrollBar->thumbY; }
  // -1 means the sound manager no longer knows the name, that is, the voice has been stopped and
  // dropped.
  static int SoundState(const std::string& name) {
    const auto sound = Sound().GetSoundStatus(name);
    return sound ? sound->state : -1;
  }

  Scenes::ScenarioScene* play = nullptr;
  HistoryScene* backlog = nullptr;
  TestSupport::ScreenPixels screen;
};

TEST_F(HistorySceneEndToEndTest, TheNewestFourLinesShowWithTheirSpeakersIconsAndButtons) {
  OpenBacklog();
  EXPECT_EQ(backlog->entryCount, kPages + 1);
  EXPECT_EQ(backlog->topIndex, 3);
  EXPECT_EQ(Thumb(), 210);
  // Lines 3 to 6: the monologue, the guest, the guide, the guide.
  EXPECT_EQ(backlog->entries[0].speaker, "__monologue__");
  EXPECT_TRUE(backlog->entries[0].MonologueButton()->visible);
  EXPECT_FALSE(backlog->entries[0].VoiceButton()->visible);
  EXPECT_EQ(Icon(0), kBox) << "a monologue shows no icon";
  EXPECT_EQ(backlog->entries[1].nameText.text, "ゲスト");
  EXPECT_EQ(Icon(1), kOtherIcon) << "a speaker without a row has the icon of the row その他";
  EXPECT_EQ(backlog->entries[2].messageText.text, "<br>六ページ目");
  EXPECT_EQ(backlog->entries[3].messageText.text, "<br>おわり");
  EXPECT_EQ(Icon(3), kGuideIcon);
  EXPECT_FALSE(backlog->entries[3].VoiceButton()->visible) << "a line without voice";
  for (int n = 0; n < 4; ++n) EXPECT_EQ(Frame(n), kBox) << n;
}

// tools/orvtools/samplehistory.py: the scroll buttons' ground; their words keep this far
// from the buttons' sides.
TEST_F(HistorySceneEndToEndTest, TheScrollButtonsWordsStandClearOfTheirSides) {
  const Rgb kArrowGround{200, 200, 200};
  constexpr int kMargin = 6;
  OpenBacklog();
  // The cursor is kept off the buttons so that each is read as it looks when not pointed at.
  harness->input->MoveCursor(500, 300);
  Frames(2);
  for (const char* name : {"history_upup", "history_up", "history_down", "history_downdown"}) {
    SCOPED_TRACE(name);
    Objects::Object* button = backlog->layout.Find(name);
    ASSERT_NE(button, nullptr);
    const int left = static_cast<int>(button->x + button->offsetX), top = static_cast<int>(button->y + button->offsetY);
    const int width = button->GetWidth(), height = button->GetHeight();
    int inked = 0;
    // Every row of the button is checked at kMargin columns on each side, and any pixel that is
    // not the ground counts as ink.
    for (int y = top; y < top + height; ++y)
      for (int k = 0; k < kMargin; ++k) inked += (At(left + k, y) != kArrowGround) + (At(left + width - 1 - k, y) != kArrowGround);
    EXPECT_EQ(inked, 0) << "the word comes within " << kMargin << " pixels of the button's side";
  }
}

TEST_F(HistorySceneEndToEndTest, ButtonsTheWheelAndTheBarScrollWithinTheBacklog) {
  OpenBacklog();
  ClickScroll(20);  // up by four
  EXPECT_EQ(backlog->topIndex, 0);
  EXPECT_EQ(Thumb(), 0);
  EXPECT_EQ(backlog->entries[0].messageText.text, "一ページ目");
  ClickScroll(20);
  EXPECT_EQ(backlog->topIndex, 0) << "the top stays the top";
  ClickScroll(400);  // down by one
  EXPECT_EQ(backlog->topIndex, 1);
  // One line down from the top: 1 × 70 = 70.
  EXPECT_EQ(Thumb(), 70);
  // A wheel turn of -120 scrolls down by one line, and +120 scrolls back up by one.
  harness->input->TurnWheel(-120);
  Frames(2);
  EXPECT_EQ(backlog->topIndex, 2);
  harness->input->TurnWheel(120);
  Frames(2);
  EXPECT_EQ(backlog->topIndex, 1);
  ClickScroll(460);  // down by four
  EXPECT_EQ(backlog->topIndex, 3) << "the bottom stays the bottom";
  EXPECT_EQ(backlog->entries[3].messageText.text, "<br>おわり");
  ClickScroll(80);
  EXPECT_EQ(backlog->topIndex, 2);
  // Dragging the thumb to the top of the bar.
  harness->input->MoveCursor(924, 140 + 140 + 10);
  Frames(1);
  harness->input->PressButton(0);
  Frames(1);
  harness->input->MoveCursor(924, 100);
  Frames(2);
  harness->input->ReleaseButton(0);
  Frames(2);
  EXPECT_EQ(backlog->topIndex, 0);
  EXPECT_EQ(Frame(0), kBox);
}

TEST_F(HistorySceneEndToEndTest, AReplayedVoiceStopsTheVoiceBeforeIt) {
  OpenBacklog();
  ClickScroll(20);
  ClickVoice(0);
  EXPECT_EQ(SoundState("bl_voice_a"), Audio::Sound::Playing);
  ClickVoice(1);
  EXPECT_EQ(SoundState("bl_voice_b"), Audio::Sound::Playing);
  EXPECT_EQ(SoundState("bl_voice_a"), -1) << "never two voices at once";
  ClickAndSettle(948, 536);  // back
  EXPECT_EQ(Manager().currentScene, play);
  EXPECT_EQ(SoundState("bl_voice_b"), -1) << "leaving the backlog ends its voice";
}

TEST_F(HistorySceneEndToEndTest, AMonologueOpensWholeAndAPressOnlyClosesIt) {
  OpenBacklog();
  ClickMonologue(0);
  ASSERT_TRUE(harness->RunUntil([&] { return backlog->monologueBox.state == Objects::Shown; }, 60));
  Frames(1);
  EXPECT_EQ(At(600, 300), kMonologueFrame);
  EXPECT_EQ(backlog->monologueBox.message.text, "（四ページ目）");
  // While the box is open, this click only closes it and does not scroll the list.
  ClickScroll(20);
  EXPECT_EQ(backlog->topIndex, 3) << "the list under the open box does not react";
  ASSERT_TRUE(harness->RunUntil([&] { return backlog->monologueBox.state == Objects::Hidden; }, 60));
  Frames(1);
  EXPECT_EQ(At(600, 300), kBox);
  // Once the box is closed, the same click scrolls the list to its top.
  ClickScroll(20);
  EXPECT_EQ(backlog->topIndex, 0);
}

TEST_F(HistorySceneEndToEndTest, UnderASlidingStyleTheMonologueBoxSlidesInWholeAndOutAgain) {
  // Set before OpenBacklog, so the backlog is built under the sliding style.
  for (auto& style : Setting::SettingManager::GetInstance()->textBox.textBox)
    if (style.type == "history") style.isSlide = 1;
  OpenBacklog();
  // A plain Click without settling, so the box can still be caught while it is Opening.
  Click(40 + 765, Top(0) + 80);  // the monologue button, whose click comes after its zoom
  ASSERT_TRUE(harness->RunUntil([&] { return backlog->monologueBox.state != Objects::Hidden; }, 60));
  ASSERT_EQ(backlog->monologueBox.state, Objects::Opening);
  ASSERT_GT(backlog->monologueBox.y, 100.0f);
  // RunUntil advanced frames without clearing the cache, so the pixels have to be read again.
  screen.pixels.clear();
  EXPECT_EQ(At(600, 430), kMonologueFrame) << "drawn whole while it slides in";
  EXPECT_EQ(At(600, 150), kBox) << "still below its place";
  ASSERT_TRUE(harness->RunUntil([&] { return backlog->monologueBox.state == Objects::Shown; }, 60));
  Frames(1);
  EXPECT_EQ(At(600, 150), kMonologueFrame);
  Click(600, 300);
  ASSERT_TRUE(harness->RunUntil([&] { return backlog->monologueBox.state == Objects::Hidden; }, 60));
  Frames(1);
  EXPECT_EQ(At(600, 300), kBox) << "slid out of the list's way";
}

TEST_F(HistorySceneEndToEndTest, ReturningToAPageRestoresItsStageAndTextAndMarksTheReturn) {
  // The garden is the stage at the last page, before any return.
  EXPECT_EQ(At(500, 100), kGarden);
  OpenBacklog();
  ClickScroll(20);
  ClickReturn(0);
  ASSERT_EQ(Manager().currentScene, play);
  EXPECT_EQ(play->parent, nullptr);
  ASSERT_TRUE(harness->RunUntil([&] { return PageShown(); }));
  Frames(1);
  EXPECT_EQ(PageText(), "一ページ目");
  EXPECT_EQ(At(500, 100), kRoom);
  // The return's mark follows the lines there were, before the page shown again.
  OpenBacklog();
  // A return adds two lines, the mark and the page shown again: 7 + 2 = 9.
  ASSERT_EQ(backlog->entryCount, kPages + 3);
  // The mark is history line kPages + 1 = 7. Opened at its newest, the list starts at 9 - 4 = 5,
  // so the mark is in slot 2 and the page shown again is in slot 3.
  const int mark = kPages + 1 - backlog->topIndex;
  EXPECT_EQ(backlog->entries[mark].speaker, "__sceneback__");
  EXPECT_EQ(At(40 + 190, Top(mark) + 50), kSceneBack);
  EXPECT_EQ(backlog->entries[mark + 1].messageText.text, "一ページ目");
}

// A column the start made again stands last in its table: the snapshots are still read by
// the columns' names.
TEST_F(HistorySceneEndToEndTest, APageIsReturnedToWhateverTheOrderOfTheSnapshotsColumns) {
  // Rebuilds playdata with its columns in a new order and one extra column at the end, so reading
  // a snapshot by position would take the wrong values.
  ASSERT_TRUE(IO::DataBaseManager::GetInstance()->history.Execute(
      "CREATE TABLE t AS SELECT id, scriptfile, scriptline, savedate, spare2, spare1, familyname, firstname, spare3, "
      "spare4, eventgraphic, jumplocked, ifresult, day, route, textboxname FROM playdata; DROP TABLE playdata; "
      "ALTER TABLE t RENAME TO playdata; ALTER TABLE playdata ADD COLUMN reserved INTEGER;"));
  OpenBacklog();
  ClickScroll(20);
  ClickReturn(0);
  ASSERT_EQ(Manager().currentScene, play);
  ASSERT_TRUE(harness->RunUntil([&] { return PageShown(); }));
  EXPECT_EQ(PageText(), "一ページ目");
}

TEST_F(HistorySceneEndToEndTest, AMissingOrDamagedSnapshotIsLoggedAndThePlayStays) {
  auto& snapshots = IO::DataBaseManager::GetInstance()->history;
  // Removes snapshot 500 and points snapshot 501 at a script that does not exist; the log checks
  // below expect these to be the snapshots of the lines in slots 0 and 1.
  ASSERT_TRUE(snapshots.Prepare("delete from playdata where id = 500")->Execute());
  ASSERT_TRUE(snapshots.Prepare("update playdata set scriptfile = 'nothing' where id = 501")->Execute());
  OpenBacklog();
  ClickScroll(20);
  // Stderr is captured around both returns, so the log can be checked for both failures.
  testing::internal::CaptureStderr();
  ClickReturn(0);
  ClickReturn(1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("history snapshot is missing(500)"), std::string::npos) << log;
  EXPECT_NE(log.find("history snapshot is damaged(501)"), std::string::npos) << log;
  // Neither return goes through: the backlog stays current and no return mark is added.
  EXPECT_EQ(Manager().currentScene, backlog);
  EXPECT_EQ(History().count, kPages + 1) << "no mark of a return";
  ClickAndSettle(948, 536);
  EXPECT_EQ(Manager().currentScene, play);
  // Back on the play screen, the last page's text is still shown.
  EXPECT_EQ(PageText(), "<br>おわり");
}

}  // namespace
