// The recollection and sub-scenario lists on the sample game: pages and tabs, locked and
// reached entries, a recollection played and the list's ways back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/GameScreensTest.h"
#include "game/scenes/SpecialMenuScene.h"
#include "game/scenes/SpecialSubScenarioScene.h"
#include "scenes/LayoutButtons.h"
#include "scenes/MemoryScene.h"

namespace {

using namespace GameScreensTest;
using Scenes::SpecialSubScenarioScene;

// The sample game with a recollection script that tells whether its entry ("sub01") was
// already stored as viewed when it started.
constexpr SampleGameScript kListGame{R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, script, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
tree["System"]["StartSceneName"] = "ScreensHomeScene"
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
script.write(os.path.join(sys.argv[2], "Resource", "Scenario", "memory_check.qz"),
             ["<if condition=\"sub01==2\">", "seen<pb>", "<else>", "new<pb>", "</if>"])
)"};

// tools/orvtools/sampleextramenu.py and samplehistory.py: where the list's parts are.
inline Spot Tab(int k) { return {40 + 140 * (k - 1) + 64, 74}; }
constexpr Spot kPrevious{620, 402}, kNext{760, 402};
// A point of the next button's ground, clear of its word.
constexpr Spot kNextGround{705, 390};
// A point of the entry's title, and of its new and check marks.
inline Spot Title(int slot) { return {60, 104 + 42 * (slot - 1) + 8}; }
inline Spot NewMark(int slot) { return {368, 104 + 42 * (slot - 1) + 20}; }
inline Spot CheckMark(int slot) { return {408, 104 + 42 * (slot - 1) + 20}; }
constexpr Spot kPlate{566, 58};
constexpr Rgb kPlateMina{170, 60, 90}, kPlateYui{50, 100, 170};
constexpr Rgb kNew{250, 60, 60}, kCheck{60, 200, 60}, kEntryGround{40, 50, 70};
constexpr Rgb kMemoryGround{40, 24, 40};
constexpr const char* kListMusic = "BGM01_system";

class SpecialSubScenarioSceneEndToEndTest : public GameScreenTest<SpecialSubScenarioScene> {
protected:
  static void SetUpTestSuite() { BuildGame("extras-lists", kListGame); }

  // A new list over the current screen, as the menu opens it.
  void OpenList(int isMemory) {
    auto* list = dynamic_cast<SpecialSubScenarioScene*>(Manager().CreateScene(SpecialSubScenarioScene::kSceneName));
    ASSERT_NE(list, nullptr);
    list->isMemory = isMemory;
    Manager().PushScene(list, Manager().currentScene);
    screen = list;
    Frames(20);
  }
  // The numbers of the shown entries, slot by slot.
  std::vector<int> ShownNumbers() const {
    std::vector<int> numbers;
    for (const auto& entry : screen->entries)
      if (entry.visible == 1) numbers.push_back(std::stoi(entry.title.text.substr(0, 2)));
    return numbers;
  }
  Controls::Button* ListButton(const char* format, int number = 0) const {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return Scenes::FindButton(screen->layout, name);
  }
  int Visible(const char* buttonName) const {
    const Controls::Button* button = ListButton(buttonName);
    return button ? button->visible : -1;
  }
  // From now on the recollection list holds `count` reached entries in its first tab.
  static void FillFirstTab(int count) {
    EditGameData(
        "delete from special_subscenario_item where is_memory = 1;"
        "with recursive n(k) as (select 1 union all select k + 1 from n where k < " +
        std::to_string(count) +
        ") insert into special_subscenario_item "
        "select 0, 1, 'Entry ' || k, 'About ' || k, 'sub01', 'memory_01', '' from n where " +
        std::to_string(count) + " > 0");
  }
};

// Ten entries a page, numbered over the whole tab; the last page is the row count / 10, so
// a full last page is followed by an empty one.
TEST_F(SpecialSubScenarioSceneEndToEndTest, ATabIsShownTenEntriesAPageWithItsPageButtons) {
  StartEngine(2);
  System().SetValue("sub01", 1);
  struct Case {
    int rows;
    std::vector<std::vector<int>> pages;
  };
  const auto numbers = [](int first, int last) {
    std::vector<int> range;
    for (int n = first; n <= last; ++n) range.push_back(n);
    return range;
  };
  const Case cases[] = {
      {0, {{}}},
      {3, {numbers(1, 3)}},
      {10, {numbers(1, 10), {}}},
      {11, {numbers(1, 10), {11}}},
      {23, {numbers(1, 10), numbers(11, 20), numbers(21, 23)}},
  };
  for (const Case& tab : cases) {
    FillFirstTab(tab.rows);
    OpenList(1);
    const int last = static_cast<int>(tab.pages.size()) - 1;
    for (int page = 0; page <= last; ++page) {
      if (page > 0) ClickAt(kNext.x, kNext.y);
      EXPECT_EQ(screen->page, page) << tab.rows;
      EXPECT_EQ(ShownNumbers(), tab.pages[page]) << tab.rows << " rows, page " << page;
      EXPECT_EQ(Visible("sp_memory_back"), page > 0 ? 1 : 0) << tab.rows << " rows, page " << page;
      EXPECT_EQ(Visible("sp_memory_next"), page < last ? 1 : 0) << tab.rows << " rows, page " << page;
      EXPECT_EQ(At(kNextGround.x, kNextGround.y) == kMemoryGround, page == last) << tab.rows << " rows, page " << page;
    }
    if (last > 0) {
      ClickAt(kPrevious.x, kPrevious.y);
      EXPECT_EQ(screen->page, last - 1);
      if (tab.rows == 23) {
        EXPECT_EQ(screen->entries[0].title.text, "11　Entry 11");
      }
    }
  }
  System().SetValue("sub01", 0);
}

TEST_F(SpecialSubScenarioSceneEndToEndTest, ATabClickReloadsItsEntriesAndNamePlateFromTheFirstPage) {
  StartEngine(2);
  OpenList(1);
  EXPECT_EQ(screen->tabCount, 2);
  EXPECT_EQ(ListButton("sp_memory_ch%02d", 1)->selected, 1);
  EXPECT_EQ(ListButton("sp_memory_ch%02d", 2)->selected, 0);
  EXPECT_EQ(screen->itemRows.size(), 12u);
  EXPECT_EQ(At(kPlate.x, kPlate.y), kPlateMina);
  EXPECT_EQ(screen->entries[0].title.text, "01　？？？？？？？？？？");

  ClickAt(kNext.x, kNext.y);
  EXPECT_EQ(ShownNumbers(), (std::vector<int>{11, 12}));
  ClickAndSettle(Tab(1).x, Tab(1).y);
  EXPECT_EQ(screen->page, 0);
  EXPECT_EQ(ShownNumbers().size(), 10u);

  ClickAndSettle(Tab(2).x, Tab(2).y);
  EXPECT_EQ(ListButton("sp_memory_ch%02d", 1)->selected, 0);
  EXPECT_EQ(ListButton("sp_memory_ch%02d", 2)->selected, 1);
  EXPECT_EQ(ShownNumbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Visible("sp_memory_next"), 0);
  EXPECT_EQ(At(kPlate.x, kPlate.y), kPlateYui);

  OpenList(0);
  EXPECT_EQ(screen->tabCount, 2);
  EXPECT_EQ(ShownNumbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(At(kPlate.x, kPlate.y), kPlateMina);
  Shoot("extras-subscenario-list");
}

// The tabs are counted from the largest type, but never beyond the tab buttons there are.
TEST_F(SpecialSubScenarioSceneEndToEndTest, TheTabCountIsClampedToTheTabButtonsOfTheLayout) {
  StartEngine(2);
  struct Case {
    const char* type;
    int tabs;
  };
  const Case cases[] = {{"2000000000", 2}, {"9223372036854775807", 2}, {"-5", 0}};
  for (const Case& far : cases) {
    EditGameData(std::string("delete from special_subscenario_item where is_memory = 0;"
                             "insert into special_subscenario_item values (") +
                 far.type + ", 0, 'Far', '', 'sub01', 'sub_01', '')");
    OpenList(0);
    EXPECT_EQ(screen->tabCount, far.tabs) << far.type;
  }
  EditGameData("delete from special_subscenario_item where is_memory = 0");
  OpenList(0);
  EXPECT_EQ(screen->tabCount, 1) << "a list without rows still has its first tab";
  EXPECT_TRUE(ShownNumbers().empty());
}

// A locked entry shows question marks and answers neither the pointer nor a click; a
// reached one shows its explanation and, clicked, is stored as viewed before its script
// starts on the recollection screen over the list. Leaving the recollection returns to the
// list without a parent, whose back button then opens a new menu.
TEST_F(SpecialSubScenarioSceneEndToEndTest, PlayingAReachedEntryMarksItViewedAndReturnsToTheListWithoutAParent) {
  StartEngine(2);
  EditGameData("update special_subscenario_item set flag_name = 'sub01', script = 'memory_check' where rowid = 1");
  System().SetValue("sub01", 1);
  OpenList(1);
  EXPECT_EQ(screen->entries[0].title.text, "01　春の校門");
  EXPECT_EQ(screen->entries[1].title.text, "02　？？？？？？？？？？");
  EXPECT_EQ(At(NewMark(1).x, NewMark(1).y), kNew);
  EXPECT_EQ(At(CheckMark(1).x, CheckMark(1).y), kEntryGround);
  EXPECT_EQ(At(NewMark(2).x, NewMark(2).y), kEntryGround);

  MoveTo(Title(2).x, Title(2).y);
  ClickAt(Title(2).x, Title(2).y);
  EXPECT_TRUE(Current());
  EXPECT_TRUE(screen->explanation.text.empty());

  MoveTo(Title(1).x, Title(1).y);
  EXPECT_EQ(screen->explanation.text, "入学式の朝、<br>校門で初めて出会った。");
  MoveTo(10, 10);
  EXPECT_EQ(screen->explanation.text, "入学式の朝、<br>校門で初めて出会った。") << "it stays after leaving";
  MoveTo(Title(1).x, Title(1).y);
  Shoot("extras-memory-list");

  Sounds().UnloadAll();
  ClickAt(Title(1).x, Title(1).y);
  auto* recollection = dynamic_cast<Scenes::MemoryScene*>(Manager().currentScene);
  ASSERT_NE(recollection, nullptr);
  EXPECT_EQ(recollection->parent, screen);
  EXPECT_EQ(System().GetValue("sub01"), 2);
  EXPECT_TRUE(Loaded("S_se_001"));
  EXPECT_EQ(screen->entries[0].layout.Find("sp_memory_new")->visible, 0);
  EXPECT_EQ(screen->entries[0].layout.Find("sp_memory_check")->visible, 1);
  EXPECT_TRUE(WaitFor([recollection] {
    const Objects::TextBox* box = recollection->GetCurrentTextBox();
    return box && box->message.text == "seen";
  }));
  Frames(20);
  Shoot("extras-recollection");

  ASSERT_TRUE(Sounds().Load("chr_a_001", Audio::Voice));
  recollection->LeaveScenario();
  Frames(20);
  MoveTo(10, 10);
  Frames(20);
  ASSERT_TRUE(Current());
  EXPECT_EQ(screen->parent, nullptr);
  EXPECT_TRUE(Loaded(kListMusic));
  EXPECT_FALSE(Loaded("chr_a_001"));
  EXPECT_EQ(screen->itemRows.size(), 12u);
  EXPECT_EQ(At(CheckMark(1).x, CheckMark(1).y), kCheck);
  EXPECT_EQ(At(NewMark(1).x, NewMark(1).y), kEntryGround);

  Back();
  auto* menu = dynamic_cast<Scenes::SpecialMenuScene*>(Manager().currentScene);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->parent, nullptr);
  System().SetValue("sub01", 0);
}

TEST_F(SpecialSubScenarioSceneEndToEndTest, AnEntryWhoseScriptCannotBeOpenedStartsNothing) {
  StartEngine(2);
  EditGameData(
      "update special_subscenario_item set flag_name = 'sub01', script = '../Layout/SP_Memory' where rowid = 1;"
      "update special_subscenario_item set flag_name = 'sub01', script = 'no_such_script' where rowid = 2");
  System().SetValue("sub01", 1);
  OpenList(1);
  for (int slot : {1, 2}) {
    ClearLog();
    MoveTo(Title(slot).x, Title(slot).y);
    ClickAt(Title(slot).x, Title(slot).y);
    EXPECT_TRUE(Current()) << slot;
    EXPECT_NE(Log().find("special_subscenario_item: the script cannot be opened ("), std::string::npos) << slot;
    EXPECT_EQ(System().GetValue("sub01"), 1) << slot;
  }
  System().SetValue("sub01", 0);
}

// Opened from the menu, the list goes back to it, and its first activation leaves the
// music alone.
TEST_F(SpecialSubScenarioSceneEndToEndTest, BackReturnsToTheOpener) {
  StartEngine(2);
  Sounds().UnloadAll();
  OpenList(1);
  EXPECT_FALSE(Loaded(kListMusic));
  Back();
  EXPECT_EQ(Manager().currentScene, scene);
}

// Without its table, or with one of too few columns, the list still comes up, empty.
TEST_F(SpecialSubScenarioSceneEndToEndTest, ATableTheListCannotUseLeavesItEmpty) {
  StartEngine(2);
  EditGameData(
      "create table short_items as select type, is_memory, title from special_subscenario_item;"
      "drop table special_subscenario_item; alter table short_items rename to special_subscenario_item");
  ClearLog();
  OpenList(1);
  EXPECT_EQ(screen->tabCount, 2);
  EXPECT_TRUE(ShownNumbers().empty());
  EXPECT_NE(Log().find("special_subscenario_item: a row needs 7 columns, the table has 3; no entry is listed."),
            std::string::npos);

  EditGameData("drop table special_subscenario_item");
  OpenList(0);
  EXPECT_EQ(screen->tabCount, 0);
  EXPECT_TRUE(ShownNumbers().empty());
  Back();
  EXPECT_FALSE(Current());
}

// The first tab is open; the second under the pointer looks neither open nor at rest.
TEST_F(SpecialSubScenarioSceneEndToEndTest, ATabUnderThePointerLooksApartFromTheOpenOne) {
  StartEngine(2);
  OpenList(1);
  ExpectPointerLookOfItsOwn({40, 56, 128, 36}, {180, 56, 128, 36}, {1000, 300});
}

}  // namespace
