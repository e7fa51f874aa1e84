// The event-graphic gallery on the sample game (tools/orvtools/samplegallery.py): locks and
// new marks by the flags, the click that opens the viewer, and tables it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/RegionButton.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/SpecialGraphicScene.h"
#include "objects/BoardObject.h"
#include "scenes/special/EventGraphicScene.h"

namespace {

using namespace GameScreensTest;
using Scenes::SpecialGraphicScene;

// The sample gallery's four thumbnails, 200 x 120 parallelograms leaning 20 pixels right,
// each with its new mark over its top right corner.
Spot GalleryCorner(int n) { return {82 + 220 * (n - 1), 228}; }
Spot GalleryMiddle(int n) { return {GalleryCorner(n).x + 100, GalleryCorner(n).y + 60}; }
// A point of the thumbnail's ground left of its word, one of its mark above the picture
// and one of its mark over the picture.
Spot GalleryGround(int n) { return {GalleryCorner(n).x + 40, GalleryCorner(n).y + 20}; }
Spot MarkAbove(int n) { return {GalleryCorner(n).x + 144, GalleryCorner(n).y - 8}; }
Spot MarkOver(int n) { return {GalleryCorner(n).x + 144, GalleryCorner(n).y + 4}; }
constexpr Rgb kFirstEvent{170, 95, 25};
constexpr Rgb kLockedGround{56, 56, 60};
constexpr Rgb kGalleryNewMark{220, 40, 40};
constexpr Rgb kGalleryGround{36, 28, 52};
// The viewer's close button and the colour of "ev01"'s first page (tools/orvtools/samplescreens.py).
constexpr Spot kViewerClose{984, 44};
constexpr Rgb kFirstEventPage{180, 120, 60};

std::string GalleryName(const char* stem, int n) {
  const std::string number = std::to_string(n);
  return stem + std::string(number.size() < 2 ? "0" : "") + number;
}

class SpecialGraphicSceneEndToEndTest : public GameScreenTest<SpecialGraphicScene> {
protected:
  static void SetUpTestSuite() { BuildGame("gallery-game", kGame); }

  Scenes::EventGraphicItem* Item(int n) const {
    const std::string name = GalleryName("sp_graphic_thumb", n);
    for (const auto& item : screen->items)
      if (item->name == name) return item.get();
    return nullptr;
  }
  Objects::Object* Mark(int n) const { return screen->layout.Find(GalleryName("sp_graphic_new", n)); }
  Rgb AtSpot(Spot spot) { return At(spot.x, spot.y); }
  // Back to the home screen, then a new gallery reading the tables and flags again.
  void Reopen() {
    Manager().BackScene(screen);
    Frames(20);
    Push(SpecialGraphicScene::kSceneName);
  }
  Scenes::EventGraphicScene* Viewer() const {
    return dynamic_cast<Scenes::EventGraphicScene*>(Manager().currentScene);
  }
};

// The first row's flag list and graphic name are rewritten for each case: no flags, the
// third row's "ED_A;シーン回想01" or a list naming a flag no table defines (SQL text,
// since the database holds its text in UTF-8); "ev99" is a graphic no table registers.
constexpr const char* kNoFlags = "''";
constexpr const char* kTwoFlags = "(select flags from special_eventgraphic where id = 3)";
constexpr const char* kUnknownFlag = "'ED_A;NO_SUCH_FLAG'";

struct LockCase {
  const char* flags;
  const char* graphic;
  int edFlag;
  int memoryFlag;
  int graphicValue;
  bool locked;
  bool markShown;
};

TEST_F(SpecialGraphicSceneEndToEndTest, FlagsLockTheThumbnailAndTheGraphicsStateShowsItsNewMark) {
  const LockCase cases[] = {
      {kNoFlags, "ev01", 0, 0, 0, true, false},
      {kNoFlags, "ev01", 0, 0, 1, false, true},
      {kNoFlags, "ev01", 0, 0, 2, false, false},
      // Beyond "seen": the mark as the layout has it (shown).
      {kNoFlags, "ev01", 0, 0, 3, false, true},
      {kTwoFlags, "ev01", 1, 0, 1, true, false},
      {kTwoFlags, "ev01", 0, 1, 0, true, false},
      {kUnknownFlag, "ev01", 1, 1, 0, true, false},
      {kTwoFlags, "ev01", 1, 1, 0, false, true},
      {kTwoFlags, "ev01", 1, 2, 1, false, true},
      {kTwoFlags, "ev01", 1, 1, 2, false, false},
      {kTwoFlags, "ev99", 1, 1, 0, false, true},
  };
  Open(SpecialGraphicScene::kSceneName);
  for (const LockCase& c : cases) {
    SCOPED_TRACE(std::string(c.flags) + " " + c.graphic + " " + std::to_string(c.graphicValue));
    EditGameData(std::string("update special_eventgraphic set flags = ") + c.flags + ", event_name = '" + c.graphic +
                 "' where id = 1");
    System().SetValue("ED_A", c.edFlag);
    System().SetValue("シーン回想01", c.memoryFlag);
    System().SetValue("ev01", c.graphicValue);
    Reopen();
    Scenes::EventGraphicItem* item = Item(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->button->state, c.locked ? Controls::Disabled : Controls::Normal);
    EXPECT_EQ(Mark(1)->visible, c.markShown ? 1 : 0);
    EXPECT_EQ(AtSpot(GalleryGround(1)), c.locked ? kLockedGround : kFirstEvent);
    EXPECT_EQ(AtSpot(MarkAbove(1)), c.markShown ? kGalleryNewMark : kGalleryGround);
    if (!c.locked) continue;
    MoveTo(GalleryMiddle(1).x, GalleryMiddle(1).y);
    ClickAndSettle(GalleryMiddle(1).x, GalleryMiddle(1).y);
    EXPECT_TRUE(Current());
    EXPECT_EQ(AtSpot(GalleryGround(1)), kLockedGround);
  }
}

TEST_F(SpecialGraphicSceneEndToEndTest, AClickStoresTheGraphicSeenHidesItsMarkAndOpensTheViewerOnItsFirstPage) {
  StartEngine(2);
  System().SetValue("ev01", 1);
  Push(SpecialGraphicScene::kSceneName);
  ASSERT_EQ(Mark(1)->visible, 1);
  // Inside the thumbnail's rectangle but left of its leaning edge.
  ClickAndSettle(GalleryCorner(1).x + 3, GalleryCorner(1).y + 3);
  EXPECT_TRUE(Current());
  EXPECT_EQ(System().GetValue("ev01"), 1);

  ClickAt(GalleryMiddle(1).x, GalleryMiddle(1).y);
  ASSERT_TRUE(WaitFor([this] { return Viewer() != nullptr; }));
  EXPECT_EQ(System().GetValue("ev01"), 2);
  EXPECT_EQ(Mark(1)->visible, 0);
  Scenes::EventGraphicScene* viewer = Viewer();
  EXPECT_EQ(viewer->currentPage, 0);
  EXPECT_EQ(viewer->openedFromPlayScreen, 0);
  EXPECT_EQ(viewer->parent, screen);
  Frames(20);
  EXPECT_EQ(At(300, 300), kFirstEventPage);
  Shoot("gallery-viewer");

  // The close button only leaves click mode here; a click past the last page leaves.
  ClickAndSettle(kViewerClose.x, kViewerClose.y);
  EXPECT_EQ(Viewer(), viewer);
  ClickAndSettle(300, 300);
  ClickAndSettle(300, 300);
  ASSERT_TRUE(WaitFor([this] { return Current(); }));
  Frames(20);
  EXPECT_NE(Item(1)->button->state, Controls::Disabled);
  EXPECT_EQ(AtSpot(MarkAbove(1)), kGalleryGround);
  EXPECT_EQ(AtSpot(GalleryGround(1)), kFirstEvent);
}

TEST_F(SpecialGraphicSceneEndToEndTest, ThumbnailsReplaceTheLayoutButtonsRightAfterTheBackgroundUnderTheMarks) {
  StartEngine(2);
  System().SetValue("ev01", 1);
  System().SetValue("ED_A", 1);
  System().SetValue("シーン回想01", 1);
  Push(SpecialGraphicScene::kSceneName);
  const auto& children = screen->layout.children;
  ASSERT_GE(children.size(), 6u);
  EXPECT_EQ(children[0]->name, SpecialGraphicScene::kBackgroundName);
  for (int n = 1; n <= 4; ++n) {
    const std::string name = GalleryName("sp_graphic_thumb", n);
    const auto count = std::count_if(children.begin(), children.end(),
                                     [&name](const auto& child) { return child->name == name; });
    EXPECT_EQ(count, 1) << name;
    // Each goes in right after the background, before the ones placed earlier.
    EXPECT_EQ(children[static_cast<std::size_t>(5 - n)]->name, name);
    EXPECT_NE(dynamic_cast<Controls::RegionButton*>(children[static_cast<std::size_t>(5 - n)].get()), nullptr);
  }
  EXPECT_EQ(screen->items.size(), 4u);
  // Unlocked by both flags of its list and never seen: marked new, drawn over the picture.
  EXPECT_EQ(AtSpot(MarkOver(3)), kGalleryNewMark);
  EXPECT_EQ(AtSpot(GalleryGround(3)), Rgb({150, 60, 160}));
  // The fourth waits for a flag no one set yet, the second for its own.
  EXPECT_EQ(AtSpot(GalleryGround(4)), kLockedGround);
  EXPECT_EQ(AtSpot(GalleryGround(2)), kLockedGround);
  Shoot("gallery");
  Back();
  EXPECT_EQ(Manager().currentScene, scene);
}

// Whatever the table, the gallery comes up and goes back; rows it cannot place leave
// the layout's own buttons as they are. Each case changes the table further.
struct BrokenTableCase {
  const char* sql;
  std::size_t items;
  // Each said once.
  const char* logged[2];
};

TEST_F(SpecialGraphicSceneEndToEndTest, TablesItCannotUseLeaveThumbnailsOutAndTheScreenWorking) {
  const BrokenTableCase cases[] = {
      {"update special_eventgraphic set mark_name = 'sp_graphic_none' where id = 2; "
       "update special_eventgraphic set button_name = 'sp_graphic_title' where id = 3",
       2,
       {"special_eventgraphic: the row of the button sp_graphic_thumb02 is skipped: the layout has no mark "
        "sp_graphic_none",
        "special_eventgraphic: the row of the button sp_graphic_title is skipped: the layout has no button "
        "sp_graphic_title"}},
      {"alter table special_eventgraphic drop column y4", 0, {"special_eventgraphic: a thumbnail needs 13 columns"}},
      {"drop table special_eventgraphic", 0, {"special_eventgraphic: the table cannot be read"}},
  };
  StartEngine(2);
  for (const BrokenTableCase& c : cases) {
    SCOPED_TRACE(c.sql);
    ClearLog();
    EditGameData(c.sql);
    Push(SpecialGraphicScene::kSceneName);
    EXPECT_EQ(screen->items.size(), c.items);
    for (const char* line : c.logged) {
      if (!line) continue;
      EXPECT_EQ(LinesHolding(line), 1) << Log();
    }
    const auto* second = screen->layout.Find("sp_graphic_thumb02");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<const Controls::RegionButton*>(second), nullptr);
    Back();
    EXPECT_EQ(Manager().currentScene, scene);
  }
}

TEST_F(SpecialGraphicSceneEndToEndTest, AThumbnailWithoutAGraphicOpensNothing) {
  StartEngine(2);
  EditGameData("update special_eventgraphic set event_name = '', flags = 'ED_A' where id = 1");
  System().SetValue("ED_A", 1);
  Push(SpecialGraphicScene::kSceneName);
  ASSERT_EQ(Item(1)->button->state, Controls::Normal);
  ClickAndSettle(GalleryMiddle(1).x, GalleryMiddle(1).y);
  Frames(20);
  EXPECT_TRUE(Current());
  EXPECT_EQ(Mark(1)->visible, 1);
}

// A picture name of the database that leaves the event folder is refused: the viewer
// opens on the graphic without it.
TEST_F(SpecialGraphicSceneEndToEndTest, APictureNameLeavingItsFolderIsRefusedAndTheViewerStillOpens) {
  StartEngine(2);
  EditGameData("update eventgraphicclick_info set image = '..\\UI\\sp_graphic_bg.png' where eventname = 'ev02'");
  System().SetValue("ev02", 1);
  ClearLog();
  Push(SpecialGraphicScene::kSceneName);
  ClickAt(GalleryMiddle(2).x, GalleryMiddle(2).y);
  ASSERT_TRUE(WaitFor([this] { return Viewer() != nullptr; }));
  Frames(20);
  EXPECT_NE(Log().find("Content name refused: it leaves the content folders.(Event\\..\\UI\\sp_graphic_bg.png)"),
            std::string::npos)
      << Log();
  ASSERT_EQ(Viewer()->pieces.size(), 1u);
  EXPECT_EQ(Viewer()->pieces[0]->board, nullptr);
  EXPECT_NE(At(300, 300), kGalleryGround);
}

}  // namespace
