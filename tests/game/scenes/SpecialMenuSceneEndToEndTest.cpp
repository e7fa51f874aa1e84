// The extras menu on the sample game: its polygon buttons entered and left by the mouse,
// the locks, the screens its buttons open by name and both ways back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/RegionButton.h"
#include "objects/BoardObject.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/SpecialMenuScene.h"
#include "game/scenes/SpecialSubScenarioScene.h"
#include "game/scenes/TitleScene.h"
#include "scenes/LayoutButtons.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"

namespace {

using namespace GameScreensTest;
using Scenes::SpecialMenuScene;

// tools/orvtools/sampleextramenu.py: the buttons' origins and colours.
struct MenuButton {
  const char* name;
  int x, y;
  Rgb colour;
};
constexpr MenuButton kMemory{"sp_menu_memory", 150, 136, {190, 80, 120}};
constexpr MenuButton kSubScenario{"sp_menu_subscenario", 150, 220, {80, 110, 190}};
constexpr MenuButton kVoices{"sp_menu_extra_voice", 574, 220, {40, 110, 140}};
constexpr MenuButton kBattles{"sp_menu_vs", 574, 304, {190, 70, 60}};
constexpr Rgb kMenuLockedGround{52, 52, 56};
// A point of a button's ground, clear of its label.
Spot Ground(const MenuButton& button) { return {button.x + 50, button.y + 4}; }
Rgb Lighter(Rgb colour) { return {colour.r + 50, colour.g + 50, colour.b + 50}; }
constexpr const char* kHoverSound = "S_se_022";
constexpr const char* kMenuMusic = "BGM01_system";
constexpr const char* kEndingFlag = "案内人ED";

class SpecialMenuSceneEndToEndTest : public GameScreenTest<SpecialMenuScene> {
protected:
  static void SetUpTestSuite() { BuildGame("extras-menu", kGame); }

  Controls::RegionButton* Button(const char* name) const {
    return dynamic_cast<Controls::RegionButton*>(screen->layout.Find(name));
  }
  // A new menu over the current screen, as the title's button opens it.
  void PushMenu() { Push(SpecialMenuScene::kSceneName); }
  int ButtonState(const char* name) const {
    const Controls::RegionButton* button = Button(name);
    return button ? button->state : -1;
  }
  // A statement on the save database with the variable's name bound.
  static bool SaveRow(const char* sql, const std::string& name) {
    auto statement = SaveData().Prepare(sql);
    return statement && statement->BindText(1, name) && statement->Execute();
  }
  static void Unlock(int value) {
    System().SetValue(kEndingFlag, value);
    System().SetValue("sub01", value);
  }
};

TEST_F(SpecialMenuSceneEndToEndTest, EveryRowButtonBecomesAPolygonButtonDrawnLastAndTheLocksFollowTheFlags) {
  StartEngine(2);
  PushMenu();
  std::vector<std::string> lastChildren;
  for (std::size_t i = screen->layout.children.size() - 9; i < screen->layout.children.size(); ++i) {
    ASSERT_NE(dynamic_cast<Controls::RegionButton*>(screen->layout.children[i].get()), nullptr);
    lastChildren.push_back(screen->layout.children[i]->name);
  }
  EXPECT_EQ(lastChildren, (std::vector<std::string>{"sp_menu_memory", "sp_menu_subscenario", "sp_menu_graphic",
                                                    "sp_menu_blog", "sp_menu_sound", "sp_menu_extra_voice",
                                                    "sp_menu_vs", "sp_menu_information", "sp_menu_star"}));
  EXPECT_EQ(Button(kMemory.name)->baseRegion.corners,
            (std::vector<Input::Point>{{174, 136}, {450, 136}, {426, 196}, {150, 196}}));
  ASSERT_NE(Button("sp_menu_star")->activeRegion, nullptr);
  EXPECT_TRUE(Button("sp_menu_star")->activeRegion->corners.empty());
  EXPECT_EQ(Button(kMemory.name)->clickEffect, "") << "a click opens the screen at once";
  ASSERT_NE(Scenes::FindButton(screen->layout, "!_back"), nullptr);
  EXPECT_EQ(Scenes::FindButton(screen->layout, "!_back")->clickEffect, Controls::Button::kZoomEffect);

  for (const MenuButton* locked : {&kSubScenario, &kVoices, &kBattles}) {
    EXPECT_EQ(Button(locked->name)->enabled, 0) << locked->name;
    EXPECT_EQ(At(Ground(*locked).x, Ground(*locked).y), kMenuLockedGround) << locked->name;
  }
  EXPECT_EQ(At(Ground(kMemory).x, Ground(kMemory).y), kMemory.colour);
  Shoot("extras-menu-locked");

  Unlock(1);
  PushMenu();
  for (const MenuButton* unlocked : {&kSubScenario, &kVoices, &kBattles}) {
    EXPECT_EQ(Button(unlocked->name)->enabled, 1) << unlocked->name;
    EXPECT_EQ(At(Ground(*unlocked).x, Ground(*unlocked).y), unlocked->colour) << unlocked->name;
  }
  Shoot("extras-menu");
  Unlock(0);
}

// Held names ending in the letters "ED" in any case (not a double-byte letter whose second
// byte reads "E"); only the values held in memory count, and only sub-scenario rows unlock the
// sub-scenario list.
TEST_F(SpecialMenuSceneEndToEndTest, EachLockOpensOnlyForTheFlagsOfItsKind) {
  StartEngine(2);
  struct Case {
    const char* name;
    bool inSaveData;
    int held;  // -1: not a system variable
    bool ending;
    bool subScenario;
  };
  const Case cases[] = {
      {kEndingFlag, true, 0, false, false},      {kEndingFlag, true, 1, true, false},
      {"ルートed", false, 2, true, false},       {"ルートEd", false, 1, true, false},
      {"EDルート", false, 1, false, false},      {"保存だけED", false, -1, false, false},
      {"ウD", false, 1, false, false},
      {"シーン回想01", true, 1, false, false},   {"sub01", true, 1, false, true},
      {"サブシナリオ05", true, 2, false, true},
  };
  for (const Case& flag : cases) {
    const std::string name = flag.name;
    if (!flag.inSaveData) {
      ASSERT_TRUE(SaveRow("insert into systemvariable values (?, 0)", name));
    }
    if (flag.held >= 0) {
      System().variables.Add(name, 0);
      *System().variables.Find(name) = flag.held;
    }
    EXPECT_EQ(SpecialMenuScene::AnyEndingReached(), flag.ending) << flag.held;
    EXPECT_EQ(SpecialMenuScene::AnySubScenarioReached(), flag.subScenario) << flag.held;
    if (flag.held >= 0) *System().variables.Find(name) = 0;
    if (!flag.inSaveData) {
      ASSERT_TRUE(SaveRow("delete from systemvariable where name = ?", name));
    }
  }
}

// Another program holds the save database (the sqlite3 shell in BEGIN EXCLUSIVE) as EXTRA
// opens: what the game holds decides the locks, with no wait for the file and no line.
TEST_F(SpecialMenuSceneEndToEndTest, UnderAnotherProgramsLockTheHeldFlagsDecideTheLocks) {
  TestSupport::FaultyDisk disk;  // under the save database from the start
  int waits = 0;
  disk.CountLockWaits(waits);
  StartEngine(2);
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(SaveData().FileName().c_str(), SQLite::Connection::kReadWrite));
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  for (int reached : {1, 0}) {
    System().SetValue(kEndingFlag, reached);
    ClearLog();
    waits = 0;
    PushMenu();
    EXPECT_EQ(waits, 0) << reached;
    EXPECT_EQ(Log(), "") << reached;
    for (const MenuButton* button : {&kVoices, &kBattles}) EXPECT_EQ(Button(button->name)->enabled, reached) << button->name;
  }
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  other.Close();
  TearDown();  // the database closes before the disk under it goes
}

// The pointer enters through the hit polygon and leaves by the hover polygon; entering
// plays the hover sound and shows the hover picture.
TEST_F(SpecialMenuSceneEndToEndTest, AButtonIsEnteredByItsHitPolygonAndLeftByItsHoverPolygon) {
  StartEngine(2);
  PushMenu();
  struct Step {
    int x, y;
    int state;
    bool entered;
  };
  const Step steps[] = {
      {160, 140, Controls::Normal, false},  // in the picture's corner, left of the slanted edge
      {300, 135, Controls::Normal, false},  // just above the top edge
      {300, 136, Controls::Hover, true},    // just inside it
      {300, 131, Controls::Hover, false},   // out of the hit area, inside the hover area
      {300, 129, Controls::Normal, false},  // out of the hover area
      {450, 136, Controls::Normal, false},  // just right of the top right corner
      {449, 136, Controls::Hover, true},
      {456, 150, Controls::Hover, false},
      {300, 203, Controls::Normal, false},
      {162, 166, Controls::Hover, true},  // just inside the left edge, half way down
      {143, 190, Controls::Hover, false},
      {141, 190, Controls::Normal, false},
      {161, 166, Controls::Normal, false},  // just outside the left edge
  };
  for (const Step& step : steps) {
    Sounds().UnloadAll();
    MoveTo(step.x, step.y);
    EXPECT_EQ(ButtonState(kMemory.name), step.state) << step.x << ", " << step.y;
    EXPECT_EQ(Loaded(kHoverSound), step.entered) << step.x << ", " << step.y;
  }
  MoveTo(300, 150);
  Frames(1);
  EXPECT_EQ(At(Ground(kMemory).x, Ground(kMemory).y), Lighter(kMemory.colour));

  // The star's row has no hover area: every second move inside it leaves it again.
  MoveTo(946, 56);
  EXPECT_EQ(ButtonState("sp_menu_star"), Controls::Hover);
  MoveTo(947, 56);
  EXPECT_EQ(ButtonState("sp_menu_star"), Controls::Normal);
  MoveTo(946, 57);
  EXPECT_EQ(ButtonState("sp_menu_star"), Controls::Hover);
}

// A hit polygon ends at the first corner whose x is -1: fewer than three corners enclose
// nothing.
TEST_F(SpecialMenuSceneEndToEndTest, AHitPolygonOfFewerThanThreeCornersIsNeverEntered) {
  StartEngine(2);
  struct Case {
    const char* column;
    int x;
    bool entered;
  };
  const Case cases[] = {
      {"hit_x1", 174, false},
      {"hit_x2", 450, false},
      {"hit_x3", 426, false},
      {"hit_x4", 150, true},  // the triangle of the first three corners
  };
  for (const Case& corner : cases) {
    const std::string row = " where button_name = 'sp_menu_memory'";
    EditGameData(std::string("update special_menu set ") + corner.column + " = -1" + row);
    PushMenu();
    MoveTo(10, 10);
    MoveTo(300, 150);
    EXPECT_EQ(ButtonState(kMemory.name), corner.entered ? Controls::Hover : Controls::Normal) << corner.column;
    EditGameData(std::string("update special_menu set ") + corner.column + " = " + std::to_string(corner.x) + row);
  }
}

// Each row's button opens its screen over the menu by name, when that name is
// registered; the two list buttons open the list chosen by "memory" in their names.
TEST_F(SpecialMenuSceneEndToEndTest, EachButtonOpensTheScreenItsRowNamesOrLogsThatItIsNotRegistered) {
  StartEngine(2);
  Unlock(1);
  PushMenu();
  SpecialMenuScene* menu = screen;
  for (const auto& row : menu->rows) {
    if (row->sceneName.empty()) continue;
    const auto* button = Button(row->buttonName.c_str());
    ASSERT_NE(button, nullptr) << row->buttonName;
    ClearLog();
    ClickAt(button->baseRegion.corners[0].x + 30, button->baseRegion.corners[0].y + 20);
    Scenes::Scene* opened = Manager().currentScene;
    if (!Scenes::SceneRegistry::Find(row->sceneName)) {
      EXPECT_EQ(opened, menu) << row->buttonName;
      EXPECT_NE(Log().find("scene is not registered(" + row->sceneName + ")"), std::string::npos);
      continue;
    }
    ASSERT_NE(opened, menu) << row->buttonName;
    EXPECT_EQ(opened->name, row->sceneName);
    EXPECT_EQ(opened->parent, menu);
    if (auto* list = dynamic_cast<Scenes::SpecialSubScenarioScene*>(opened)) {
      EXPECT_EQ(list->isMemory, row->buttonName == kMemory.name ? 1 : 0);
    }
    Frames(20);
    Manager().BackScene(opened);
    Frames(20);
    ASSERT_EQ(Manager().currentScene, menu);
    MoveTo(10, 10);
  }
  Unlock(0);
}

TEST_F(SpecialMenuSceneEndToEndTest, AnUnregisteredOrEmptySceneNameOpensNothing) {
  StartEngine(2);
  EditGameData(
      "update special_menu set scene_name = 'NoSuchScene' where button_name = 'sp_menu_memory';"
      "update special_menu set scene_name = '' where button_name = 'sp_menu_sound'");
  PushMenu();
  ClearLog();
  ClickAt(300, 166);
  EXPECT_TRUE(Current());
  EXPECT_NE(Log().find("scene is not registered(NoSuchScene)"), std::string::npos);
  ClearLog();
  ClickAt(724, 166);
  EXPECT_TRUE(Current());
  EXPECT_EQ(Log(), "");
}

TEST_F(SpecialMenuSceneEndToEndTest, BackReturnsToTheOpenerOrWithoutOneToANewTitleWithTheMenuMusic) {
  StartEngine(2);
  PushMenu();
  Back();
  EXPECT_EQ(Manager().currentScene, scene);

  Manager().ReplaceScene(Manager().CreateScene(SpecialMenuScene::kSceneName), scene);
  ASSERT_TRUE(TakeCurrent());
  Frames(20);
  Sounds().UnloadAll();
  Back();
  EXPECT_NE(dynamic_cast<Scenes::TitleScene*>(Manager().currentScene), nullptr);
  EXPECT_EQ(Manager().currentScene->parent, nullptr);
  EXPECT_TRUE(Loaded(kMenuMusic));
}

// Rows without the button they name, or naming a board, are skipped; a table of too few
// columns, or none at all, leaves the layout's buttons as they are.
TEST_F(SpecialMenuSceneEndToEndTest, ATableTheMenuCannotUseLeavesTheLayoutAsItIs) {
  StartEngine(2);
  EditGameData(
      "update special_menu set button_name = 'sp_menu_nothing' where button_name = 'sp_menu_memory';"
      "update special_menu set button_name = 'sp_menu_bg' where button_name = 'sp_menu_sound'");
  PushMenu();
  EXPECT_EQ(screen->rows.size(), 9u);
  EXPECT_EQ(Button("sp_menu_memory"), nullptr);
  EXPECT_NE(Scenes::FindButton(screen->layout, "sp_menu_memory"), nullptr) << "the layout's own button stays";
  EXPECT_NE(dynamic_cast<Objects::BoardObject*>(screen->layout.Find("sp_menu_bg")), nullptr);
  EXPECT_NE(Button("sp_menu_graphic"), nullptr);

  ClearLog();
  EditGameData(
      "create table short_menu as select id, button_name, scene_name from special_menu;"
      "drop table special_menu; alter table short_menu rename to special_menu");
  PushMenu();
  EXPECT_TRUE(screen->rows.empty());
  EXPECT_EQ(Button("sp_menu_graphic"), nullptr);
  EXPECT_NE(Log().find("special_menu: a row needs 23 columns, the table has 3; no menu button is made."),
            std::string::npos);

  EditGameData("drop table special_menu; drop table special_subscenario_item");
  PushMenu();
  EXPECT_TRUE(screen->rows.empty());
  EXPECT_NE(Scenes::FindButton(screen->layout, "sp_menu_memory"), nullptr);
  EXPECT_EQ(Scenes::FindButton(screen->layout, kSubScenario.name)->enabled, 0);
  Back();
  EXPECT_FALSE(Current());
}

}  // namespace
