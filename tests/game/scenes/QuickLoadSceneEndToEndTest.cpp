#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/QuickLoadScene.h"
#include "graphics/ImageFile.h"
#include "io/ContentPath.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "objects/TextBox.h"
#include "platform/system/WallClock.h"
#include "scenes/save/PlayDataParts.h"

namespace {

using namespace GameScreensTest;

// tools/orvtools/sampletitle.py: the scroll buttons, the scroll bar's thumb and the new mark.
constexpr Spot kPageUp{794, 76}, kLineUp{794, 116}, kLineDown{794, 408}, kPageDown{794, 448};
constexpr Spot kThumb{788, 150};
constexpr Rgb kNewMark{200, 40, 40};
// A row's date: 12 x 12 glyph cells side by side.
constexpr int kRowDateLeft = 72, kRowDateTop = 16;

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
  // The pixels of the row's board `child` on the screen that differ from the cell of its
  // picture file at `cell`, or -1 when the row has no such board or its picture cannot be read.
  int PixelsUnlikeCell(int n, const char* child, Spot cell) {
    auto* board = dynamic_cast<Objects::BoardObject*>(Row(n).layout.Find(child));
    Platform::Image sheet;
    Platform::ImageInfo info;
    if (!board || !Drawing::DecodeImageFile(IO::ContentPath(IO::Texture, board->image), Drawing::ImagesFromPacks(),
                                            sheet, info))
      return -1;
    const int left = static_cast<int>(Row(n).x + board->x), top = static_cast<int>(Row(n).y + board->y);
    int unlike = 0;
    for (int y = 0; y < board->rect.height; ++y)
      for (int x = 0; x < board->rect.width; ++x) {
        const std::uint8_t* p = &sheet.pixels[(static_cast<std::size_t>(cell.y + y) * sheet.width + cell.x + x) * 4];
        unlike += At(left + x, top + y) == Rgb{p[2], p[1], p[0]} ? 0 : 1;
      }
    return unlike;
  }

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
  EXPECT_FALSE(Row(1).isEmpty);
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
  EXPECT_FALSE(Row(8).isEmpty);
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

TEST_F(QuickLoadSceneEndToEndTest, EachRowShowsItsDateAndThePicturesOfItsOwnSavesRouteAndDay) {
  struct Picture {
    int route, day;
    Spot routeCell, dayCell;  // tools/orvtools/sampletitle.py: the sheet's "R<n>" and "DAY <n>" cells
  };
  const Picture pictures[] = {{2, 5, {748, 52}, {556, 84}}, {3, 1, {780, 52}, {556, 36}}, {1, 4, {716, 52}, {556, 72}}};
  for (int id = 100; id < 103; ++id) {
    QuickSave(id);
    const Picture& picture = pictures[id - 100];
    ASSERT_TRUE(SaveData().Execute(("update playdata set route = " + std::to_string(picture.route) +
                                    ", day = " + std::to_string(picture.day) + " where id = " + std::to_string(id))
                                       .c_str()));
  }
  Options().lastquicksaveid = 101;
  OpenFromPlay();
  ASSERT_EQ(screen->topIndex, 0);
  MoveTo(1000, 20);
  for (int n = 1; n <= 3; ++n) {
    const Picture& picture = pictures[n - 1];
    SCOPED_TRACE(n);
    ASSERT_EQ(Row(n).route, picture.route);
    ASSERT_EQ(Row(n).day, picture.day);
    EXPECT_EQ(PixelsUnlikeCell(n, "qload_box_root", picture.routeCell), 0);
    EXPECT_EQ(PixelsUnlikeCell(n, "qload_box_scenarioTitle", picture.dayCell), 0);
    EXPECT_EQ(GlyphsAt(static_cast<int>(Row(n).x) + kRowDateLeft, static_cast<int>(Row(n).y) + kRowDateTop, 12, 12,
                       kDateGlyphs),
              ReadableDate(Scenes::PlayDataParts::FormatSaveTime(Row(n).saveTime)));
  }
}

// The list stands over the play screen, whose window buttons show beneath it.
TEST_F(QuickLoadSceneEndToEndTest, ItsButtonsLeaveThePlayScreensButtonsBeneathUncovered) {
  OpenFromPlay();
  Objects::TextBox* box = play->GetCurrentTextBox();
  ASSERT_NE(box, nullptr);
  const auto area = [](const Objects::Object& child) {
    const int left = static_cast<int>(child.x + child.offsetX), top = static_cast<int>(child.y + child.offsetY);
    return std::array{left, top, left + child.GetWidth(), top + child.GetHeight()};
  };
  int compared = 0;
  for (const auto& mine : screen->layout.children) {
    if (!dynamic_cast<Controls::Button*>(mine.get())) continue;
    for (const auto& beneath : box->windowLayout.children) {
      if (!dynamic_cast<Controls::Button*>(beneath.get())) continue;
      const auto a = area(*mine), b = area(*beneath);
      ++compared;
      EXPECT_TRUE(a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1])
          << mine->name << " covers " << beneath->name << " of the play screen";
    }
  }
  EXPECT_GT(compared, 0);
}

// The row's date is named once in the start, however often the row is shown.
TEST_F(QuickLoadSceneEndToEndTest, AnEmptyRowOrAnUnreadableDateLoadsNothing) {
  QuickSave(100);
  ASSERT_TRUE(SaveData().Execute("update playdata set savedate = 'garbage' where id = 100"));
  Options().lastquicksaveid = 101;
  ClearLog();
  OpenFromPlay();
  EXPECT_TRUE(Row(1).isEmpty);
  EXPECT_EQ(Row(1).isNew, 0);
  for (int row : {1, 2}) {
    const Spot shownEmpty = QuickRow(row);
    ClickAt(shownEmpty.x, shownEmpty.y);
    EXPECT_EQ(DialogName(), "") << row;
  }
  EXPECT_TRUE(Current());
  ClickSpot(kLineDown);
  ClickSpot(kLineUp);
  EXPECT_EQ(LinesHolding("quick save 000 is shown empty: its save date garbage does not parse"), 1) << Log();
  EXPECT_EQ(LinesHolding("is shown empty"), 1) << Log();
}

// A machine whose clock was reset to the time 0 (1970-01-01 09:00 nine hours east of UTC)
// quick-saves at the time 0: its row shows that date and loads like any other.
TEST_F(QuickLoadSceneEndToEndTest, AQuickSaveMadeAtTheTimeZeroIsShownAndLoads) {
  {
    const Platform::FakeWallClock reset{0, 9 * 3600};
    QuickSave(100);
  }
  Options().lastquicksaveid = 101;
  OpenFromPlay();
  ASSERT_EQ(screen->topIndex, 0);
  MoveTo(1000, 20);
  EXPECT_EQ(GlyphsAt(static_cast<int>(Row(1).x) + kRowDateLeft, static_cast<int>(Row(1).y) + kRowDateTop, 12, 12,
                     kDateGlyphs),
            ReadableDate("197001010900"));
  const Spot row = QuickRow(1);
  ClickAt(row.x, row.y);
  EXPECT_EQ(DialogName(), "100");
  Answer(true);
  EXPECT_EQ(Manager().currentScene, play);
  EXPECT_TRUE(PageShown(*play));
}

// A quick save that cannot go on is named as its row shows it.
TEST_F(QuickLoadSceneEndToEndTest, AQuickSaveThatCannotResumeIsNamedAsItsRowShowsIt) {
  QuickSave(105);
  ASSERT_TRUE(SaveData().Execute("update playdata set scriptfile = 'no_such_script' where id = 105"));
  Options().lastquicksaveid = 106;
  OpenFromPlay();
  ASSERT_EQ(Row(6).number, 5);
  const Spot row = QuickRow(6);
  ClickAt(row.x, row.y);
  ASSERT_EQ(DialogName(), "105");
  ClearLog();
  Answer(true);
  EXPECT_TRUE(Current());
  EXPECT_EQ(LinesHolding("quick save 005 cannot be loaded: its script \"no_such_script\" cannot be opened"), 1)
      << Log();
  EXPECT_EQ(LinesHolding("cannot be loaded"), 1) << Log();
}

}  // namespace
