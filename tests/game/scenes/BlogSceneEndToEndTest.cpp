#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "game/WVTScenarioScene.h"
#include "game/scenes/BlogScene.h"
#include "game/scenes/GameScreensTest.h"
#include "graphics/TextureBoardManager.h"
#include "objects/BoardObject.h"
#include "settings/SettingManager.h"

namespace {

using namespace GameScreensTest;

// tools/orvtools/sampleblog.py: the rows, the bar and the photo of "Photo_ch01" .. "03".
constexpr int kRowX = 190, kRowTop = 64, kRowStep = 42, kRowHeight = 36;
constexpr int kBarX = 358, kBarTop = 64, kThumbHeight = 40, kThumbMaximum = 416;
constexpr int kPhotoX = 400, kPhotoY = 64;
const Rgb kCharacterA{150, 70, 110};

class BlogSceneEndToEndTest : public GameScreenTest<Scenes::BlogScene> {
protected:
  static void SetUpTestSuite() { BuildGame("blog-game", kGame); }

  // The blog of the character pushed over the home screen, as the extras' photo page or
  // the play screen opens it.
  void OpenBlog(int character, int extrasMode) {
    auto& manager = Manager();
    auto* blog = dynamic_cast<Scenes::BlogScene*>(manager.CreateScene(Scenes::BlogScene::kSceneName));
    ASSERT_NE(blog, nullptr);
    blog->characterIndex = character;
    blog->extrasMode = extrasMode;
    manager.PushScene(blog, scene);
    Frames(20);
    ASSERT_TRUE(TakeCurrent());
  }
  static int RowY(int row) { return kRowTop + kRowStep * row + kRowHeight / 2; }
  int VisibleRows() const {
    int visible = 0;
    for (const auto* row : screen->rows) visible += row->visible;
    return visible;
  }
  Controls::Scrollbar& Bar() const {
    return *dynamic_cast<Controls::Scrollbar*>(screen->layout.FindContaining(Scenes::BlogScene::kScrollbarName));
  }
  void Wheel(int delta, int turns = 1) {
    for (int i = 0; i < turns; ++i) {
      harness->input->TurnWheel(delta);
      Frames(1);
    }
  }
  // The thumb dragged from where it is to the bar's offset.
  void DragThumb(int to) {
    MoveTo(kBarX, kBarTop + Bar().thumbY + kThumbHeight / 2);
    harness->input->PressButton(0);
    Frames(1);
    MoveTo(kBarX, kBarTop + to + kThumbHeight / 2);
    harness->input->ReleaseButton(0);
    Frames(1);
  }
  // The photo on screen: its picture's name, or empty for none.
  std::string Photo() const {
    std::list<Objects::Object*> shown;
    screen->objectManager.CollectLayer(Scenes::BlogScene::kPhotoLayer, shown);
    EXPECT_LE(shown.size(), 1u);
    auto* photo = shown.empty() ? nullptr : dynamic_cast<Objects::BoardObject*>(shown.back());
    return photo && photo->name == Scenes::BlogScene::kPhotoName ? photo->image : std::string();
  }
  static int BoardsOf(const std::string& image) {
    int count = 0;
    for (const auto& board : Drawing::TextureBoardManager::GetInstance()->boards)
      if (board->texture && board->texture->path.find(image) != std::string::npos) ++count;
    return count;
  }
};

TEST_F(BlogSceneEndToEndTest, TheWheelAndTheThumbScrollWithinTheListAtEachEnd) {
  struct Case {
    const char* name;
    int character;
    const char* edit;  // applied before the blog opens
    int entries;
    int shownRows;
    int barVisible;
  };
  // Entries 12 to 14 of the first character leave exactly one page.
  const Case cases[] = {{"many", 0, "", 14, 11, 1},
                        {"few", 1, "", 5, 5, 0},
                        {"one page", 0, "delete from blog where character_id = 0 and flag_name <> '' and list_v >= 396", 11,
                         11, 1}};
  StartEngine(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.edit) EditGameData(c.edit);
    OpenBlog(c.character, 1);
    const int lastTop = c.entries > 11 ? c.entries - 11 : 0;
    ASSERT_EQ(static_cast<int>(screen->entries.size()), c.entries);
    EXPECT_EQ(VisibleRows(), c.shownRows);
    EXPECT_EQ(Bar().visible, c.barVisible);
    EXPECT_EQ(screen->rows[0]->name, "__title00__");

    Wheel(120);
    EXPECT_EQ(screen->topIndex, 0);
    EXPECT_EQ(Bar().thumbY, 0);
    Wheel(-120, lastTop);
    EXPECT_EQ(screen->topIndex, lastTop);
    EXPECT_EQ(Bar().thumbY, lastTop > 0 ? kThumbMaximum : 0);
    Wheel(-120);
    EXPECT_EQ(screen->topIndex, lastTop);
    EXPECT_EQ(screen->rows[0]->name, lastTop > 0 ? "__title03__" : "__title00__");
    EXPECT_EQ(VisibleRows(), c.shownRows);
    Wheel(120, lastTop + 1);
    EXPECT_EQ(screen->topIndex, 0);
    EXPECT_EQ(Bar().thumbY, 0);

    if (c.barVisible) {
      DragThumb(kThumbMaximum + 50);
      EXPECT_EQ(Bar().thumbY, kThumbMaximum);
      EXPECT_EQ(screen->topIndex, lastTop);
      DragThumb(kThumbMaximum / 2);
      EXPECT_EQ(screen->topIndex, lastTop / 2);
      DragThumb(-50);
      EXPECT_EQ(screen->topIndex, 0);
    }
    Back();
    ASSERT_EQ(Manager().currentScene, scene);
  }
}

// From the extras every entry is listed, the unseen ones with the locked picture; from
// the play screen only those the play has unlocked. The flagless row is never an entry.
TEST_F(BlogSceneEndToEndTest, ThePlayListsItsUnlockedEntriesAndTheExtrasLockTheUnseenOnes) {
  StartEngine(2);
  OpenBlog(0, 0);
  EXPECT_TRUE(screen->entries.empty());
  EXPECT_EQ(VisibleRows(), 0);
  EXPECT_EQ(Bar().visible, 0);
  Back();

  Variables().SetValue("フォトA03", 1);
  Variables().SetValue("フォトA08", 1);
  OpenBlog(0, 0);
  ASSERT_EQ(screen->entries.size(), 2u);
  EXPECT_EQ(screen->entries[0]->flagName, "フォトA03");
  EXPECT_EQ(screen->entries[1]->flagName, "フォトA08");
  EXPECT_EQ(VisibleRows(), 2);
  ClickAt(kRowX, RowY(1));
  EXPECT_EQ(Photo(), "UI\\blog_a08.png");
  Back();

  // A08 is now seen (the play variable's mirror), A07 and A09 never were.
  OpenBlog(0, 1);
  ASSERT_EQ(screen->entries.size(), 14u);
  for (const auto& entry : screen->entries) EXPECT_FALSE(entry->flagName.empty());
  EXPECT_EQ(screen->lockedV, 14 * kRowHeight);
  Frames(1);
  EXPECT_EQ(At(42, RowY(6)), (Rgb{45, 45, 50})) << "A07, locked";
  EXPECT_EQ(At(42, RowY(7)), (Rgb{255, 255, 255})) << "A08, seen";
  EXPECT_EQ(At(42, RowY(8)), (Rgb{45, 45, 50})) << "A09, locked";
  ClickAt(kRowX, RowY(6));
  EXPECT_EQ(Photo(), "");
  ClickAt(kRowX, RowY(7));
  EXPECT_EQ(Photo(), "UI\\blog_a08.png");
  ClickAt(kRowX, RowY(8));
  EXPECT_EQ(Photo(), "UI\\blog_a08.png");
  Shoot("blog-extras");
}

TEST_F(BlogSceneEndToEndTest, EachClickReplacesThePhotoAndGivesTheOldBoardBack) {
  StartEngine(2);
  OpenBlog(0, 1);
  ClickAt(kRowX, RowY(0));
  EXPECT_EQ(Photo(), "UI\\blog_a01.png");
  EXPECT_EQ(BoardsOf("blog_a01.png"), 1);
  ClickAt(kRowX, RowY(1));
  EXPECT_EQ(Photo(), "UI\\blog_a02.png");
  EXPECT_EQ(BoardsOf("blog_a01.png"), 0);
  EXPECT_EQ(BoardsOf("blog_a02.png"), 1);
  Frames(1);
  EXPECT_EQ(At(kPhotoX + 5, kPhotoY + 5), kCharacterA);
  EXPECT_EQ(At(kPhotoX + 40, kPhotoY + 40), (Rgb{75, 35, 55}));
  Back();
  EXPECT_EQ(BoardsOf("blog_a02.png"), 0);
}

// Row buttons carry their entry's number in their name, which outgrows two digits: the
// row still opens the entry it shows.
TEST_F(BlogSceneEndToEndTest, RowsPastTheHundredthEntryOpenTheirOwnPhotos) {
  StartEngine(2);
  EditGameData(
      "with recursive n(i) as (select 0 union all select i + 1 from n where i < 119) "
      "insert into blog select 2, (select flag_name from blog where contents = 'blog_c01.png'), 'blog_list_c.png', 1, "
      "0, 'blog_c0' || (i % 4 + 1) || '.png' from n;"
      "delete from blog where character_id = 2 and flag_name <> '' and list_u = 0");
  OpenBlog(2, 1);
  ASSERT_EQ(screen->entries.size(), 120u);
  DragThumb(kThumbMaximum);
  ASSERT_EQ(screen->topIndex, 109);
  EXPECT_EQ(screen->rows[0]->name, "__title109__");
  ClickAt(kRowX, RowY(0));
  EXPECT_EQ(Photo(), "UI\\blog_c02.png");  // entry 109
  ClickAt(kRowX, RowY(1));
  EXPECT_EQ(Photo(), "UI\\blog_c03.png");  // entry 110
  Wheel(120, 10);
  ASSERT_EQ(screen->topIndex, 99);
  ClickAt(kRowX, RowY(1));
  EXPECT_EQ(Photo(), "UI\\blog_c01.png");  // entry 100
}

// Rows whose pictures lie outside the picture folder are left out; a table that cannot be
// read leaves the screen up, empty, with its back button.
TEST_F(BlogSceneEndToEndTest, BadRowsAreLeftOutAndAnUnreadableTableLeavesTheScreenEmpty) {
  StartEngine(2);
  EditGameData(
      "update blog set contents = '..\\..\\Program\\gamedata.qzed' where contents = 'blog_b02.png';"
      "update blog set texture_name = '/etc/passwd' where contents = 'blog_b03.png'");
  OpenBlog(1, 1);
  ASSERT_EQ(screen->entries.size(), 3u);
  EXPECT_EQ(screen->entries[1]->contents, "blog_b04.png");
  EXPECT_NE(Log().find("blog: refused picture name"), std::string::npos);
  Back();

  EditGameData("drop table blog");
  ClearLog();
  OpenBlog(1, 1);
  EXPECT_TRUE(screen->entries.empty());
  EXPECT_TRUE(screen->rows.empty());
  EXPECT_EQ(Bar().visible, 0);
  EXPECT_NE(Log().find("blog: the entries cannot be read"), std::string::npos);
  Wheel(-120);
  EXPECT_EQ(screen->topIndex, 0);
  Back();
  EXPECT_EQ(Manager().currentScene, scene);
}

// The play screen's blog button opens the blog of the route's character.
TEST_F(BlogSceneEndToEndTest, ThePlayScreenOpensTheBlogOfItsRoute) {
  StartEngine(2);
  auto* play = dynamic_cast<Scenes::WVTScenarioScene*>(StartPlay());
  ASSERT_NE(play, nullptr);
  // The sample game's scripts name no route: the variable is the test's own.
  const std::string route = Setting::SettingManager::GetInstance()->system.routeFlagName;
  Variables().Add(route);
  Variables().SetValue(route, 2);
  Variables().SetValue("フォトB02", 1);
  play->OpenBlog();
  Frames(20);
  ASSERT_TRUE(TakeCurrent());
  EXPECT_EQ(screen->characterIndex, 1);
  EXPECT_EQ(screen->extrasMode, 0);
  ASSERT_EQ(screen->entries.size(), 1u);
  ClickAt(kRowX, RowY(0));
  EXPECT_EQ(Photo(), "UI\\blog_b02.png");
  Shoot("blog-play");
  Back();
  EXPECT_EQ(Manager().currentScene, play);
}

}  // namespace
