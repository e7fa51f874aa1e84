#include <gtest/gtest.h>

#include "controls/Scrollbar.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/QuickLoadScene.h"
#include "io/SaveManager.h"

namespace {

using namespace GameScreensTest;

// tools/orvtools/sampletitle.py: the scroll buttons, the scroll bar's thumb and the new mark.
constexpr Spot kPageUp{794, 76}, kLineUp{794, 116}, kLineDown{794, 408}, kPageDown{794, 448};
constexpr Spot kThumb{788, 150};
constexpr Rgb kNewMark{200, 40, 40};

class QuickLoadSceneEndToEndTest : public GameScreenTest<Scenes::QuickLoadScene> {
protected:
  static void SetUpTestSuite() { BuildGame("quick-load-game", kGame); }
  void SetUp() override {
    StartEngine(2);
    play = StartPlay();
    ASSERT_NE(play, nullptr);
  }
  void QuickSave(int id) { ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(id, *play)); }
  void OpenFromPlay() {
    ClickMenu(*play, kMenuQuickLoad);
    ASSERT_TRUE(TakeCurrent());
  }
  Scenes::WVTQuickLoadPlayData& Row(int n) { return screen->rows[static_cast<std::size_t>(n - 1)]; }

  Scenes::ScenarioScene* play = nullptr;
};

TEST_F(QuickLoadSceneEndToEndTest, OpensWithTheNewestQuickSaveInTheBottomRowAsTheRingSays) {
  struct First {
    const char* what;
    int lastquicksaveid;
    int top;
    int newestRow;  // 0: no row marked
  };
  const First firsts[] = {
      {"none since the title", 0, 0, 0},      {"the first quick save", 101, 0, 1},
      {"the middle of the ring", 150, 42, 8}, {"just after a wrap", 100, 93, 8},
      {"past the ring", 500, 0, 0},           {"below it", -3, 0, 0},
  };
  QuickSave(100);
  QuickSave(149);
  QuickSave(200);
  for (const First& first : firsts) {
    SCOPED_TRACE(first.what);
    Options().lastquicksaveid = first.lastquicksaveid;
    OpenFromPlay();
    EXPECT_EQ(screen->topIndex, first.top);
    for (int n = 1; n <= Scenes::QuickLoadScene::kRowCount; ++n) EXPECT_EQ(Row(n).isNew, n == first.newestRow ? 1 : 0);
    Back();
    ASSERT_EQ(Manager().currentScene, play);
  }
}

TEST_F(QuickLoadSceneEndToEndTest, ScrollsByButtonsWheelAndThumbWithinTheRing) {
  constexpr int kLastTop = Scenes::QuickLoadScene::kLastTop;
  QuickSave(100);
  QuickSave(200);
  Options().lastquicksaveid = 101;
  OpenFromPlay();
  ClickSpot(kLineUp);
  EXPECT_EQ(screen->topIndex, 0);
  EXPECT_EQ(Row(1).number, 0);
  EXPECT_NE(Row(1).saveTime, 0);
  ClickSpot(kLineDown);
  EXPECT_EQ(screen->topIndex, 1);
  ClickSpot(kPageUp);
  EXPECT_EQ(screen->topIndex, 0);
  Back();

  Options().lastquicksaveid = 100;
  OpenFromPlay();
  ASSERT_EQ(screen->topIndex, kLastTop);
  EXPECT_EQ(screen->scrollBar->thumbY, screen->scrollBar->maximum);
  ClickSpot(kLineDown);
  ClickSpot(kPageDown);
  EXPECT_EQ(screen->topIndex, kLastTop);
  EXPECT_EQ(Row(8).number, 100);
  EXPECT_NE(Row(8).saveTime, 0);
  harness->input->TurnWheel(120);
  Frames(2);
  EXPECT_EQ(screen->topIndex, kLastTop - 1);
  harness->input->TurnWheel(-120);
  Frames(2);
  EXPECT_EQ(screen->topIndex, kLastTop);

  const int thumb = screen->scrollBar->thumbY;
  MoveTo(kThumb.x, kThumb.y + thumb);
  harness->input->PressButton(0);
  Frames(1);
  MoveTo(kThumb.x, kThumb.y + 100);
  harness->input->ReleaseButton(0);
  Frames(1);
  EXPECT_EQ(screen->scrollBar->thumbY, 100);
  EXPECT_EQ(screen->topIndex, 46);
  EXPECT_EQ(Row(1).number, 46);
}

TEST_F(QuickLoadSceneEndToEndTest, TheNewestRowIsMarkedAndLoadsIntoThePlayScreen) {
  QuickSave(130);
  QuickSave(131);
  ASSERT_EQ(Options().lastquicksaveid, 132);
  OpenFromPlay();
  ASSERT_EQ(screen->topIndex, 24);
  MoveTo(1000, 20);
  EXPECT_EQ(At(static_cast<int>(Row(8).x) + 503, static_cast<int>(Row(8).y) + 22), kNewMark);
  EXPECT_NE(At(static_cast<int>(Row(7).x) + 503, static_cast<int>(Row(7).y) + 22), kNewMark);
  Shoot("quick-load");
  const Spot bottom = QuickRow(8);
  ClickAt(bottom.x, bottom.y);
  EXPECT_EQ(DialogName(), "131");
  Answer(true);
  EXPECT_EQ(Manager().currentScene, play);
  EXPECT_TRUE(PageShown(*play));
}

TEST_F(QuickLoadSceneEndToEndTest, AnEmptyRowOrAnUnreadableDateLoadsNothing) {
  QuickSave(100);
  ASSERT_TRUE(SaveData().Execute("update playdata set savedate = 'garbage' where id = 100"));
  Options().lastquicksaveid = 101;
  OpenFromPlay();
  EXPECT_EQ(Row(1).saveTime, 0);
  EXPECT_EQ(Row(1).isNew, 0);
  const Spot second = QuickRow(2);
  ClickAt(second.x, second.y);
  EXPECT_EQ(DialogName(), "");
  EXPECT_TRUE(Current());
}

}  // namespace
