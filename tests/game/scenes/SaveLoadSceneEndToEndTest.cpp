#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/scenes/GameScreensTest.h"
#include "game/scenes/QuickLoadScene.h"
#include "game/scenes/SaveLoadScene.h"
#include "game/scenes/TitleScene.h"
#include "game/select/SelectState.h"
#include "harness/SampleGame.h"
#include "input/KeyCode.h"
#include "scenario/BlockSearcher.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "platform/system/WallClock.h"
#include "support/FaultyDisk.h"
#include "support/LogText.h"
#include "support/SaveDatabase.h"

namespace {

using namespace GameScreensTest;

// tools/orvtools/sampletitle.py: the new mark's ground and the date's 8 x 12 glyph cells
// side by side.
constexpr Rgb kSlotNewMark{200, 40, 40};
constexpr int kSlotDateLeft = 150, kSlotDateTop = 10;
// The day the sample script sets before its first page.
constexpr int kSampleDay = 1;
// The previous and next page buttons.
constexpr Spot kPreviousPage{170, 520}, kNextPage{660, 520};

class SaveLoadSceneEndToEndTest : public GameScreenTest<Scenes::SaveLoadScene> {
protected:
  // The suites of this file share one game.
  static void SetUpTestSuite() {
    static std::string built;
    if (built.empty()) {
      BuildGame("save-load-game", kGame);
      built = folder;
    }
    folder = built;
  }
  static Spot PanelCorner(int n) { return {32 + 492 * ((n - 1) % 2), 60 + 88 * ((n - 1) / 2)}; }
  // The save screen in the mode, pushed over the current scene.
  Scenes::SaveLoadScene& OpenInMode(int mode, Scenes::Scene* under = nullptr) {
    auto& manager = Manager();
    Scenes::Scene* created = manager.CreateScene("SaveLoadScene");
    dynamic_cast<Scenes::SaveLoadScene&>(*created).SetMode(mode);
    manager.PushScene(created, under ? under : manager.currentScene);
    screen = dynamic_cast<Scenes::SaveLoadScene*>(manager.currentScene);
    Frames(20);
    return *screen;
  }
  Scenes::WVTPlayDataParts& Panel(int n) { return screen->panels[static_cast<std::size_t>(n - 1)]; }
  std::string NumberShown(int n) {
    const Spot corner = PanelCorner(n);
    std::string shown;
    for (int i = 0; i < 3; ++i) shown += static_cast<char>('0' + DigitAt(corner.x + 8 + 12 * i, corner.y + 8, 12, 12));
    return shown;
  }
  std::string DateShown(int n) {
    const Spot corner = PanelCorner(n);
    return GlyphsAt(corner.x + kSlotDateLeft, corner.y + kSlotDateTop, 8, 12, kDateGlyphs);
  }
  static std::pair<int, int> Source(Scenes::WVTPlayDataParts& panel, const char* child) {
    auto* board = dynamic_cast<Objects::BoardObject*>(panel.layout.Find(child));
    return board ? std::pair{board->rect.x, board->rect.y} : std::pair{-1, -1};
  }
  static int SavedDay(int slot) {
    return TestSupport::SaveDatabase::Number(SaveData(), "select day from playdata where id = " + std::to_string(slot));
  }
  static IO::SaveManager& Saves() { return *IO::SaveManager::GetInstance(); }
  // The save database changed through a connection of its own, as a person would edit it.
  static std::string SaveDataPath() {
    return Utility::ToUtf8(IO::DataBaseManager::GetInstance()->GetSaveDataPath());
  }
  // Whether the slot's picture is in the save folder.
  static bool PictureKept(int slot) { return access(Utility::ToUtf8(Saves().GetThumbnailPath(slot)).c_str(), F_OK) == 0; }
  // Slots 3 and 12 saved from the save screen, each with its picture; 12 is the last save.
  void SaveSlots3And12(Scenes::ScenarioScene& play) {
    ClickMenu(play, kMenuSave);
    ASSERT_TRUE(TakeCurrent());
    ClickSpot(SavePanel(3));
    ClickSpot(PageButton(2));
    ClickSpot(SavePanel(2));
    Back();
    ASSERT_EQ(Manager().currentScene, &play);
    ASSERT_TRUE(PictureKept(2) && PictureKept(11));
  }
  // The bytes of the slot's picture; empty without one.
  static std::string PictureBytes(int slot) {
    std::ifstream in(Utility::ToUtf8(Saves().GetThumbnailPath(slot)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string FormatSlot(int slot) {
    char name[8];
    std::snprintf(name, sizeof name, "%03d", slot);
    return name;
  }
  // Two clicks at the spot, the second pressed `gap` milliseconds (more than a frame) after
  // the first.
  void DoubleClick(Spot spot, unsigned gap) {
    MoveTo(spot.x, spot.y);
    harness->input->PressButton(0);
    Frames(1);
    harness->input->ReleaseButton(0);
    Frames(1);
    harness->input->PressButton(0);
    harness->RunFrames(1, gap - 17);
    harness->input->ReleaseButton(0);
    Frames(1);
  }
  // Pixels of the panel's route and day pictures unlike the first of each: the words of an
  // empty slot ("-----", "NO DATA") make some, a picture not drawn none.
  int EmptyWordsInk(int n) {
    const Spot corner = PanelCorner(n);
    int ink = 0;
    for (const auto& [left, top, width] : {std::array{150, 32, 48}, std::array{150, 54, 152}}) {
      const Rgb first = At(corner.x + left, corner.y + top);
      ink += Shown().Count(corner.x + left, corner.y + top, corner.x + left + width, corner.y + top + 12,
                           [&first](const Rgb& c) { return c != first; });
    }
    return ink;
  }
  static void EditByHand(const std::string& sql) {
    const std::string path = Utility::ToUtf8(IO::DataBaseManager::GetInstance()->GetSaveDataPath());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
};

// Saves edited by hand so that their play cannot go on.
struct UnresumableSave {
  const char* change;
  const char* reason;
};
constexpr UnresumableSave kUnresumableSaves[] = {
    {"scriptfile = ''", "it names no script"},
    {"scriptfile = 'no_such_script'", "its script \"no_such_script\" cannot be opened"},
    {"scriptfile = '../sample'", "its script name \"../sample\" leaves the scenario folder"},
    {"scriptline = -1", "its line -1 lies outside its script \"sample\""},
    {"scriptline = 100000", "its line 100000 lies outside its script \"sample\""},
};

TEST_F(SaveLoadSceneEndToEndTest, OpensOnThePageOfTheLastSaveWhileThatSlotHoldsIt) {
  struct Start {
    int lastsaveid;
    int page;
  };
  const Start starts[] = {{37, 3}, {55, 0}, {250, 0}, {-5, 0}, {0, 0}};
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_TRUE(play && Saves().Save(37, *play));
  for (const Start& start : starts) {
    SCOPED_TRACE(start.lastsaveid);
    Options().lastsaveid = start.lastsaveid;
    OpenInMode(Scenes::SaveLoadScene::Load);
    EXPECT_EQ(screen->currentPage, start.page);
    EXPECT_EQ(Options().lastsaveid, start.lastsaveid);
    EXPECT_EQ(Panel(1).slotIndex, start.page * 10);
    Back();
  }
  Options().lastsaveid = 37;
  OpenInMode(Scenes::SaveLoadScene::Load);
  MoveTo(1000, 20);
  EXPECT_EQ(NumberShown(8), "038");
  EXPECT_EQ(NumberShown(1), "031");
  EXPECT_EQ(DateShown(8), ReadableDate(Scenes::PlayDataParts::FormatSaveTime(Panel(8).saveTime)));
  EXPECT_EQ(DateShown(7), "    /  /     :  ") << "an empty slot keeps only the date's signs";
  EXPECT_EQ(Panel(8).isNew, 1);
  EXPECT_EQ(At(PanelCorner(8).x + 413, PanelCorner(8).y + 14), kSlotNewMark);
  EXPECT_NE(At(PanelCorner(7).x + 413, PanelCorner(7).y + 14), kSlotNewMark);
  Shoot("load-page-4");
}

// A last save whose slot no longer holds it stays a number the next start reads without a
// word, and marks no slot as the last save.
TEST_F(SaveLoadSceneEndToEndTest, AStaleLastSaveIsStoredAsTheNextStartAcceptsIt) {
  StartEngine(2);
  Options().lastsaveid = 55;
  OpenInMode(Scenes::SaveLoadScene::Save);
  EXPECT_EQ(screen->currentPage, 0);
  Back();
  harness.reset();
  StartEngine(2);
  EXPECT_EQ(Log().find("lastsaveid"), std::string::npos) << Log();
  EXPECT_EQ(Options().lastsaveid, 55);
  OpenInMode(Scenes::SaveLoadScene::Save);
  screen->ShowPage(5);
  EXPECT_EQ(Panel(6).slotIndex, 55);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(Panel(n).isNew, 0) << n;
}

TEST_F(SaveLoadSceneEndToEndTest, RouteAndDayPicturesFallBackToTheEmptyOnesOutsideTheirTables) {
  struct Picture {
    int route, day;
    std::pair<int, int> routeSource, daySource;
  };
  const Picture pictures[] = {{1, 1, {540, 576}, {172, 576}}, {3, 6, {636, 576}, {172, 636}},
                              {4, 7, {684, 576}, {324, 660}}, {0, 0, {684, 576}, {324, 660}},
                              {-2, -1, {684, 576}, {324, 660}}};
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_TRUE(play && Saves().Save(0, *play));
  OpenInMode(Scenes::SaveLoadScene::Save);
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.route);
    ASSERT_TRUE(SaveData().Execute(("update playdata set route = " + std::to_string(picture.route) +
                                    ", day = " + std::to_string(picture.day) + " where id = 0")
                                       .c_str()));
    screen->ShowPage(0);
    EXPECT_EQ(Source(Panel(1), "save_box01_root"), picture.routeSource);
    EXPECT_EQ(Source(Panel(1), "save_box01_scenarioTitle"), picture.daySource);
  }
  EXPECT_EQ(Source(Panel(2), "save_box01_root"), (std::pair{684, 576}));
}

TEST_F(SaveLoadSceneEndToEndTest, AnEmptySlotSavesAtOnceAndAUsedOneAsksBeforeItIsOverwritten) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  ASSERT_EQ(screen->mode, Scenes::SaveLoadScene::Save);
  const Spot first = SavePanel(1);
  ClickSpot(first);
  EXPECT_EQ(DialogName(), "");
  ASSERT_TRUE(Saves().ValidateSlot(0, SaveData()));
  EXPECT_EQ(Panel(1).isNew, 1);
  EXPECT_EQ(Options().lastsaveid, 0);

  ASSERT_TRUE(SaveData().Execute("update playdata set day = 5 where id = 0"));
  ClickSpot(first);
  EXPECT_EQ(DialogName(), "000");
  Answer(false);
  EXPECT_EQ(SavedDay(0), 5);
  ClickSpot(first);
  Answer(true);
  EXPECT_EQ(SavedDay(0), kSampleDay);
  EXPECT_TRUE(Current());
  Shoot("save-page-1");
}

// Where the sample game's dialog shows its answers (tools/orvtools/sampledialog.py): over
// the panels of slots 007 and 008.
constexpr Spot kYes{412, 354}, kNo{612, 354};

// A double click on a held slot: the first click asks before it overwrites, and the second,
// pressed where an answer of the question comes to lie, or where the option puts the pointer,
// answers nothing. A second click after the platform's double-click time is a click of its
// own, and answers.
TEST_F(SaveLoadSceneEndToEndTest, TheSecondClickOfADoubleClickAnswersNoQuestion) {
  const struct {
    const char* name;
    Spot at;
    int slot;
    unsigned gap;  // from the first press to the second
    unsigned doubleClickTime;
    bool pointerOnYes;  // the option that puts the pointer on a question's YES
    bool answers;
  } cases[] = {
      {"40 ms", kYes, 6, 40, 500, false, false},
      {"150 ms", kYes, 6, 150, 500, false, false},
      {"300 ms", kYes, 6, 300, 500, false, false},
      {"on no", kNo, 7, 150, 500, false, false},
      {"the pointer put on yes", SavePanel(7), 6, 150, 500, true, false},
      {"after the double-click time", kYes, 6, 600, 500, false, true},
      {"after the platform's shorter double-click time", kYes, 6, 300, 200, false, true},
  };
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  ClickSpot(SavePanel(7));
  ClickSpot(SavePanel(8));
  Back();
  // The next page, so that a save made now would have another picture.
  ClickAt(500, 300);
  ASSERT_TRUE(PageShown(*play));
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  const std::string pictures[] = {PictureBytes(6), PictureBytes(7)};
  ASSERT_FALSE(pictures[0].empty() || pictures[1].empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    harness->input->doubleClick.time = c.doubleClickTime;
    Options().cursorautomode = c.pointerOnYes ? 1 : 0;
    ASSERT_TRUE(SaveData().Execute("update playdata set day = 5 where id in (6, 7)"));
    Frames(40);  // no click of the case before is part of this one
    DoubleClick(c.at, c.gap);
    Frames(40);  // past the answer's zoom
    EXPECT_EQ(SavedDay(c.slot), c.answers ? kSampleDay : 5);
    if (c.answers) {
      EXPECT_EQ(DialogName(), "");
      continue;
    }
    EXPECT_EQ(DialogName(), FormatSlot(c.slot)) << "the question is still shown";
    EXPECT_TRUE(PictureBytes(c.slot) == pictures[c.slot - 6]) << "the picture is as it was";
    Answer(false);
    ASSERT_EQ(DialogName(), "");
  }
}

// Quick clicks on the overwrite question's YES: the first answers it, and the clicks that
// reach the screen under it once it has closed (where slot 007 lies) choose nothing, also
// one pressed while the question was up. A click of its own there saves as ever.
TEST_F(SaveLoadSceneEndToEndTest, ClicksOnYesThatReachTheScreenUnderItChooseNothing) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  ClickSpot(SavePanel(1));
  ASSERT_TRUE(Saves().ValidateSlot(0, SaveData()));
  ASSERT_TRUE(SaveData().Execute("update playdata set day = 5 where id = 0"));
  ClickSpot(SavePanel(1));
  ASSERT_EQ(DialogName(), "000");
  Frames(10);
  MoveTo(kYes.x, kYes.y);
  for (int click = 0; click < 8; ++click) {
    harness->input->PressButton(0);
    Frames(1);
    harness->input->ReleaseButton(0);
    Frames(5);
  }
  Frames(40);
  EXPECT_EQ(SavedDay(0), kSampleDay) << "the first click answered";
  EXPECT_FALSE(Saves().ValidateSlot(6, SaveData())) << "slot 007 was chosen by no one";
  EXPECT_EQ(DialogName(), "");

  // A press on YES while its answer plays, let go once the question has closed.
  ClickSpot(SavePanel(1));
  ASSERT_EQ(DialogName(), "000");
  Frames(10);
  ClickAt(kYes.x, kYes.y);
  harness->input->PressButton(0);
  ASSERT_TRUE(harness->RunUntil([this] { return DialogName().empty(); }, 60));
  harness->input->ReleaseButton(0);
  Frames(40);
  EXPECT_FALSE(Saves().ValidateSlot(6, SaveData())) << "slot 007 was chosen by no one";
  EXPECT_EQ(DialogName(), "");

  ClickSpot(SavePanel(7));
  EXPECT_TRUE(Saves().ValidateSlot(6, SaveData())) << "a click of its own saves";
}

// The options written beside a save are a write like the others: one that changes nothing
// says so.
TEST_F(SaveLoadSceneEndToEndTest, OptionsThatCannotBeWrittenBesideASaveSaySo) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  EditByHand("CREATE TRIGGER kept BEFORE UPDATE ON systemdata BEGIN SELECT RAISE(IGNORE); END");
  OpenInMode(Scenes::SaveLoadScene::Save, play);
  ClickSpot(SavePanel(1));
  ASSERT_TRUE(Saves().ValidateSlot(0, SaveData()));
  EXPECT_EQ(LinesHolding("The options were not saved"), 1) << TestSupport::LogText(harness->log);
}

TEST_F(SaveLoadSceneEndToEndTest, AnEmptySlotInLoadModeDoesNothingAndPlaysNothing) {
  StartEngine(2);
  ASSERT_NE(StartPlay(), nullptr);
  OpenInMode(Scenes::SaveLoadScene::Load);
  Sounds().UnloadChannel(Audio::Se);
  ClickSpot(SavePanel(2));
  EXPECT_EQ(DialogName(), "");
  EXPECT_TRUE(Current());
  EXPECT_FALSE(Loaded("se_save"));
}

TEST_F(SaveLoadSceneEndToEndTest, ALoadFromThePlayScreenGoesOnInThatPlayScreen) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_TRUE(play && Saves().Save(3, *play));
  ClickMenu(*play, kMenuLoad);
  ASSERT_TRUE(TakeCurrent());
  ClickSpot(SavePanel(4));
  EXPECT_EQ(DialogName(), "003");
  Answer(true);
  EXPECT_EQ(Manager().currentScene, play);
  EXPECT_EQ(play->parent, nullptr);
  EXPECT_TRUE(PageShown(*play));
}

TEST_F(SaveLoadSceneEndToEndTest, ALoadFromTheTitleStartsANewPlayScreen) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_TRUE(play && Saves().Save(5, *play));
  auto* title = MakeSceneCurrent("TitleScene");
  ASSERT_NE(title, nullptr);
  Frames(130);
  ClickSpot(TitleButton(kLoad));
  ASSERT_TRUE(TakeCurrent());
  ClickSpot(SavePanel(6));
  Answer(true);
  auto* loaded = dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, play);
  EXPECT_EQ(loaded->parent, nullptr);
  EXPECT_TRUE(PageShown(*loaded));
}

TEST_F(SaveLoadSceneEndToEndTest, ASlotThatVanishedBeforeTheAnswerLeavesNoPlayScreenBehind) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_TRUE(play && Saves().Save(2, *play));
  OpenInMode(Scenes::SaveLoadScene::Load, scene);  // over the home screen, as from the title
  ClickSpot(SavePanel(3));
  ASSERT_EQ(DialogName(), "002");
  ASSERT_TRUE(SaveData().Execute("delete from playdata where id = 2"));
  const std::size_t scenes = Manager().scenes.size();
  ClearLog();
  Answer(true);
  EXPECT_TRUE(Current());
  EXPECT_EQ(Manager().scenes.size(), scenes);
  EXPECT_EQ(LinesHolding("save slot 003 holds no save to load"), 1) << Log();
}

// The load says in one line which slot cannot go on, named as its panel shows it, and why;
// the load screen stays, and the play under it goes on as it was.
TEST_F(SaveLoadSceneEndToEndTest, ASaveThatCannotResumeSaysWhyAndLeavesThePlayUnderneathAsItWas) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  for (const UnresumableSave& save : kUnresumableSaves) {
    SCOPED_TRACE(save.change);
    ASSERT_TRUE(Saves().Save(3, *play));
    EditByHand(std::string("update playdata set ") + save.change + " where id = 3");
    const int line = Play().scriptLine;
    ClickMenu(*play, kMenuLoad);
    ASSERT_TRUE(TakeCurrent());
    ClickSpot(SavePanel(4));
    ASSERT_EQ(DialogName(), "003");
    ClearLog();
    Answer(true);
    EXPECT_TRUE(Current()) << "the load screen stays";
    EXPECT_EQ(LinesHolding("save slot 004 cannot be loaded: " + std::string(save.reason)), 1) << Log();
    EXPECT_EQ(LinesHolding("Content name refused"), 0) << Log();
    Back();
    ASSERT_EQ(Manager().currentScene, play);
    EXPECT_EQ(play->conductor.scriptName, "sample");
    EXPECT_EQ(Play().scriptLine, line);
    EXPECT_TRUE(PageShown(*play));
  }
}

TEST_F(SaveLoadSceneEndToEndTest, ASaveThatCannotResumeLoadedFromTheTitleLeavesTheLoadScreenUp) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_TRUE(play && Saves().Save(2, *play));
  EditByHand("update playdata set scriptfile = '../sample' where id = 2");
  OpenInMode(Scenes::SaveLoadScene::Load, scene);  // over the home screen, as from the title
  const std::size_t scenes = Manager().scenes.size();
  ClickSpot(SavePanel(3));
  ASSERT_EQ(DialogName(), "002");
  ClearLog();
  Answer(true);
  EXPECT_TRUE(Current());
  EXPECT_EQ(Manager().scenes.size(), scenes);
  EXPECT_EQ(LinesHolding("save slot 003 cannot be loaded: its script name \"../sample\" leaves the scenario folder"), 1)
      << Log();
}

// Dates edited by hand into text that does not parse, bytes that are not text, and text
// holding control bytes: each slot shows empty, loads nothing and is named once in the
// start, however often its page is shown, and no byte reaches the terminal but text.
TEST_F(SaveLoadSceneEndToEndTest, ASaveDateThatDoesNotParseShowsItsSlotEmptyAndIsNamedOnce) {
  const struct {
    int slot;
    const char* date;  // SQL
    const char* line;
  } dates[] = {
      {1, "'garbage'", "save slot 002 is shown empty: its save date garbage does not parse"},
      {4, "x'1b5b33316d07ff00fe'", "save slot 005 is shown empty: its save date is not readable text"},
      {6, "char(27) || '[31m202601011200'", "save slot 007 is shown empty: its save date is not readable text"},
      {7, "'20260101' || char(7) || '1200'", "save slot 008 is shown empty: its save date is not readable text"},
  };
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  for (const auto& d : dates) {
    ASSERT_TRUE(Saves().Save(d.slot, *play));
    EditByHand("update playdata set savedate = " + std::string(d.date) + " where id = " + std::to_string(d.slot));
  }
  ASSERT_TRUE(Saves().Save(2, *play));
  ClearLog();
  OpenInMode(Scenes::SaveLoadScene::Load);
  for (const auto& d : dates) {
    EXPECT_TRUE(Panel(d.slot + 1).isEmpty) << d.date;
    EXPECT_EQ(Panel(d.slot + 1).thumbnailName, "") << d.date;
  }
  EXPECT_FALSE(Panel(3).isEmpty);
  EXPECT_EQ(Panel(3).isNew, 1);
  ClickSpot(SavePanel(2));
  EXPECT_EQ(DialogName(), "") << "a panel shown empty loads nothing";
  ClickSpot(PageButton(2));
  ClickSpot(PageButton(1));
  Back();
  OpenInMode(Scenes::SaveLoadScene::Load);
  for (const auto& d : dates) EXPECT_EQ(LinesHolding(d.line), 1) << Log();
  EXPECT_EQ(LinesHolding("is shown empty"), static_cast<int>(std::size(dates))) << Log();
  const auto control = [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; };
  for (const std::string& line : harness->log.Lines())
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), control)) << line;
}

// A machine whose clock was reset to the time 0 (1970-01-01 09:00 nine hours east of UTC)
// saves at the time 0: its panel shows that date, sounds and loads like any other.
TEST_F(SaveLoadSceneEndToEndTest, ASaveMadeAtTheTimeZeroIsShownAndLoads) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  {
    const Platform::FakeWallClock reset{0, 9 * 3600};
    ASSERT_TRUE(Saves().Save(3, *play));
  }
  ClickMenu(*play, kMenuLoad);
  ASSERT_TRUE(TakeCurrent());
  MoveTo(1000, 20);
  EXPECT_EQ(DateShown(4), ReadableDate("197001010900"));
  Sounds().UnloadChannel(Audio::Se);
  const Spot panel = SavePanel(4);
  ClickAt(panel.x, panel.y);
  EXPECT_TRUE(Loaded("se_save"));
  Frames(20);
  EXPECT_EQ(DialogName(), "003");
  Answer(true);
  EXPECT_EQ(Manager().currentScene, play);
  EXPECT_TRUE(PageShown(*play));
}

// Another program holds the save database while the play runs, and then from before the next
// start. A write of its own (BEGIN IMMEDIATE: a database browser with unsaved edits) lets the
// screens read: a save into a used slot and a quick save meet it at their first write, wait
// once, say so in one line and write nothing more. In BEGIN EXCLUSIVE (the sqlite3 shell) the
// save, load and quick-load screens wait for it once, not once per slot, show the slots they
// cannot read greyed, never empty, and remove no picture; a save into a slot, a quick save and
// a load are refused with a line that names the lock, and change nothing. Once the other
// program lets go, every slot shows with its picture, and a used one asks before it is
// overwritten.
TEST_F(SaveLoadSceneEndToEndTest, ASaveDatabaseHeldByAnotherProgramLosesNoSaveOnTheScreens) {
  TestSupport::FaultyDisk disk;  // under the save database from the start
  int waits = 0;
  disk.CountLockWaits(waits);
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  SaveSlots3And12(*play);
  const std::string path = SaveDataPath();
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
  ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE"));
  const int dayOf12 = SavedDay(11);
  ClearLog();
  waits = 0;
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  EXPECT_FALSE(Panel(2).unread || Panel(2).isEmpty) << "the slots are read";
  ClickSpot(SavePanel(2));
  ASSERT_EQ(DialogName(), "011");
  Answer(true);
  EXPECT_EQ(waits, 1) << "the save waits once, not once a statement";
  Back();
  ClickMenu(*play, kMenuQuickSave);
  EXPECT_EQ(waits, 2) << "the quick save waits once";
  EXPECT_EQ(LinesHolding("save slot 012 was not saved, and the earlier save in it is kept: database is locked"), 1)
      << Log();
  EXPECT_EQ(LinesHolding("quick save 000 was not saved: database is locked"), 1) << Log();
  EXPECT_EQ(LinesHolding("not saved"), 2) << "nothing is written after a save\n" << Log();
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  EXPECT_EQ(SavedDay(11), dayOf12);
  EXPECT_FALSE(Saves().ValidateSlot(IO::SaveManager::kFirstQuickSave, SaveData()));
  EXPECT_TRUE(PictureKept(11));

  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  waits = 0;
  ClearLog();

  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  EXPECT_EQ(waits, 1) << "the screen waits once, not once per panel";
  EXPECT_EQ(screen->currentPage, 1) << "the page of the last save";
  for (int n = 1; n <= 10; ++n) {
    EXPECT_TRUE(Panel(n).unread) << n;
    EXPECT_EQ(EmptyWordsInk(n), 0) << "a greyed panel shows no empty slot's words: " << n;
  }
  // The screen knows the file is held: its pages read nothing and wait no more.
  for (const Spot spot : {PageButton(3), kPreviousPage, kNextPage, PageButton(2)}) ClickSpot(spot);
  EXPECT_EQ(screen->currentPage, 1);
  EXPECT_EQ(waits, 1) << "a page, the previous and the next wait no more";
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(Panel(n).unread && Panel(n).slotIndex == 9 + n) << n;
  ClickSpot(SavePanel(2));
  EXPECT_EQ(DialogName(), "");
  EXPECT_EQ(waits, 2) << "a click on a greyed slot reads its page again with one wait, not one per slot";
  ClickSpot(PageButton(1));
  EXPECT_TRUE(Panel(3).unread);
  ClickSpot(SavePanel(3));
  EXPECT_EQ(DialogName(), "");
  Back();
  ClickMenu(*play, kMenuQuickSave);
  ClickMenu(*play, kMenuLoad);
  ASSERT_TRUE(TakeCurrent());
  ClickSpot(SavePanel(2));
  EXPECT_EQ(DialogName(), "");
  Back();
  waits = 0;
  ClickMenu(*play, kMenuQuickLoad);
  auto* quickLoad = dynamic_cast<Scenes::QuickLoadScene*>(Manager().currentScene);
  ASSERT_NE(quickLoad, nullptr);
  EXPECT_EQ(waits, 1) << "the quick-load list waits once, not once per row";
  for (const auto& row : quickLoad->rows) {
    EXPECT_TRUE(row.unread);
    for (const char* words : {"qload_box_root", "qload_box_scenarioTitle"})
      EXPECT_EQ(row.layout.Find(words)->visible, 0) << words << " of a greyed row";
  }
  for (const int turn : {120, -120, -120}) {
    harness->input->TurnWheel(turn);
    Frames(2);
  }
  EXPECT_EQ(waits, 1) << "a wheel turn waits no more, whether the list scrolls or not";
  // The other program lets go during the visit: a click on a greyed row reads the rows again.
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  ClickAt(QuickRow(1).x, QuickRow(1).y);
  Frames(2);
  for (const auto& row : quickLoad->rows) EXPECT_FALSE(row.unread) << "a row read again once the lock is gone";
  Back();
  EXPECT_TRUE(PictureKept(2) && PictureKept(11));
  const std::string held = "the save database " + path + " cannot be read: database is locked";
  for (const std::string& line : {"save slot 012 was not saved: " + held, "save slot 003 was not saved: " + held,
                                  "quick save 000 was not saved: " + held, "save slot 012 cannot be loaded: " + held})
    EXPECT_EQ(LinesHolding(line), 1) << line << "\n" << Log();
  EXPECT_EQ(LinesHolding("The slots are shown greyed: " + held), 3) << "once a screen\n" << Log();
  EXPECT_EQ(LinesHolding("in progress"), 0) << Log();

  // Held again, and let go while the save screen shows its slots greyed: a click on a greyed
  // panel reads them again, and every slot shows.
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  ASSERT_TRUE(Panel(2).unread);
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  ClickSpot(SavePanel(2));
  EXPECT_EQ(DialogName(), "") << "the player acts on what the slot then shows";
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(Panel(n).unread) << n;
  EXPECT_FALSE(Panel(2).unread || Panel(2).isEmpty);
  EXPECT_EQ(Panel(2).thumbnailName, Saves().GetThumbnailPath(11));
  ClickSpot(PageButton(1));
  EXPECT_EQ(Panel(3).thumbnailName, Saves().GetThumbnailPath(2));
  ClickSpot(SavePanel(3));
  EXPECT_EQ(DialogName(), "002");
  Answer(false);
  ClickSpot(SavePanel(4));
  EXPECT_TRUE(Saves().ValidateSlot(3, SaveData()));

  // Held from before the next start: the save screen tries it again once, and greys its
  // slots while it cannot read it; its pages do not run the start's check again. A save
  // refused for the lock writes nothing else.
  harness.reset();
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  StartEngine(2);
  play = StartPlay();
  ASSERT_NE(play, nullptr);
  ClearLog();
  waits = 0;
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  EXPECT_EQ(waits, 1) << "the save screen opens after one wait";
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(Panel(n).unread) << n;
  for (const Spot spot : {kNextPage, PageButton(5), kPreviousPage}) ClickSpot(spot);
  EXPECT_EQ(waits, 1) << "a page of a run held from the start waits no more";
  EXPECT_EQ(LinesHolding("The slots are shown greyed: " + held), 1) << Log();
  screen->DoSave(3);
  EXPECT_EQ(LinesHolding("save slot 004 was not saved: " + held), 1) << Log();
  EXPECT_EQ(LinesHolding("not saved"), 1) << "the options and read marks are not written after it\n" << Log();
  Back();
  EXPECT_TRUE(PictureKept(2) && PictureKept(11));
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  EXPECT_EQ(Panel(3).thumbnailName, Saves().GetThumbnailPath(2));
  ClickSpot(PageButton(2));
  EXPECT_EQ(Panel(2).thumbnailName, Saves().GetThumbnailPath(11));
  ClickSpot(SavePanel(2));
  EXPECT_EQ(DialogName(), "011");
  // Two saves of one visit, whose options are kept out of the file the start could not read,
  // say so once.
  Answer(true);
  ClickSpot(SavePanel(3));
  EXPECT_TRUE(Saves().ValidateSlot(11, SaveData()) && Saves().ValidateSlot(12, SaveData()));
  EXPECT_EQ(LinesHolding("The options were not saved: the save database " + path +
                         " could not be read at the start (database is locked), so its own are kept"),
            1)
      << "once a visit\n" << Log();
  TearDown();  // the database closes before the disk under it goes
}

// A save database edited by hand so that a save, and the writes of the options, the voice
// switches and the read marks after it, fail for causes of their own: each line names its own,
// once a visit.
TEST_F(SaveLoadSceneEndToEndTest, EachWriteThatFailsNamesItsOwnCause) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  EditByHand("alter table waitingcommand drop column time;"
             "create trigger kept before update on systemdata begin select raise(abort, 'the options are kept'); end;"
             "create trigger voices before update on charactervoicedata"
             " begin select raise(abort, 'the voice switches are kept'); end;"
             "create trigger marks before insert on alreadyreaddata"
             " begin select raise(abort, 'the read marks are kept'); end");
  ClickMenu(*play, kMenuSave);
  ASSERT_TRUE(TakeCurrent());
  ClearLog();
  ClickSpot(SavePanel(3));
  ClickSpot(SavePanel(4));
  EXPECT_FALSE(Saves().ValidateSlot(2, SaveData()));
  EXPECT_EQ(LinesHolding("save slot 003 was not saved: table waitingcommand has no column named time"), 1) << Log();
  EXPECT_EQ(LinesHolding("save slot 004 was not saved: table waitingcommand has no column named time"), 1) << Log();
  for (const char* line : {"The options were not saved: the options are kept",
                           "The voice switches were not saved: the voice switches are kept",
                           "The read marks were not saved: the read marks are kept"})
    EXPECT_EQ(LinesHolding(line), 1) << line << "\n" << Log();
  EXPECT_EQ(LinesHolding("column"), 2) << Log();
  EXPECT_EQ(LinesHolding(" are kept"), 3) << Log();
}

// A disk that fills up, or a save folder that can no longer be written, from the start or
// in the middle of a play: each save that fails is named as its panel or row shows it and
// says what was lost and why; so do the backlog's pages that cannot be kept, once a cause.
TEST_F(SaveLoadSceneEndToEndTest, AWriteTheDiskRefusesNamesTheSaveAsTheScreensShowIt) {
  const struct {
    const char* name;
    bool fromTheStart;  // else only once the slot and a quick save were saved
    bool full;          // else a save folder that cannot be written
    const char* cause;
  } cases[] = {
      {"a disk full from the start", true, true, "File too large"},
      {"a save folder read-only from the start", true, false, "Permission denied"},
      {"a disk that fills up", false, true, "database or disk is full"},
      {"a save folder that becomes read-only", false, false, "attempt to write a readonly database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::FaultyDisk disk;  // under the save database from the start
    StartEngine(2);
    const std::string saveFolder = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Save));
    std::optional<TestSupport::FileSizeCap> fullFile;
    std::optional<TestSupport::ReadOnlyFolder> readOnly;
    const auto fail = [&] {
      if (c.full && c.fromTheStart) fullFile.emplace(8192);
      if (c.full && !c.fromTheStart) disk.Inject(TestSupport::FaultyDisk::Fault::Full);
      if (!c.full) readOnly.emplace(saveFolder);
    };
    if (c.fromTheStart) {
      harness.reset();
      ASSERT_EQ(unlink((saveFolder + "savedata.qzed").c_str()), 0);
      fail();
      StartEngine(2);
    }
    Scenes::ScenarioScene* play = StartPlay();
    ASSERT_NE(play, nullptr);
    const auto saveOnSlot4 = [&] {
      ClickMenu(*play, kMenuSave);
      ASSERT_TRUE(TakeCurrent());
      ClickSpot(SavePanel(4));
      if (DialogName() == "003") Answer(true);
      Back();
      ASSERT_EQ(Manager().currentScene, play);
    };
    if (!c.fromTheStart) {
      saveOnSlot4();
      ClickMenu(*play, kMenuQuickSave);
      ASSERT_TRUE(Saves().ValidateSlot(IO::SaveManager::kFirstQuickSave, SaveData()));
      fail();
    }
    // The play's first page was not kept either.
    const std::vector<std::string> firstPage = harness->log.Lines();
    ClearLog();
    saveOnSlot4();
    ClickMenu(*play, kMenuQuickSave);
    // More pages whose snapshots fail for the same cause: said once in all.
    for (int page = 0; page < 3; ++page) {
      ClickAt(500, 300);
      EXPECT_TRUE(PageShown(*play));
    }

    const std::string cause = c.fromTheStart ? std::string("the save database cannot be made: its folder ") +
                                                   saveFolder + " cannot be written: " + c.cause
                                             : c.cause;
    std::vector<std::string> expected{"quick save 00" + std::to_string(c.fromTheStart ? 0 : 1) +
                                      " was not saved: " + cause};
    if (c.fromTheStart) {
      expected.push_back("save slot 004 was not saved: " + cause);
    } else {
      expected.push_back("save slot 004 was not saved, and the earlier save in it is kept: " + cause);
    }
    const std::vector<std::string> lines = harness->log.Lines();
    for (const std::string& line : expected)
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line << "\n" << Log();
    EXPECT_EQ(LinesHolding("was not saved"), 2) << Log();
    const std::string backlog = "The backlog cannot return to this page, which could not be kept: " + cause;
    EXPECT_EQ(std::count(firstPage.begin(), firstPage.end(), backlog), c.fromTheStart ? 1 : 0) << backlog;
    EXPECT_EQ(LinesHolding("The backlog"), 0) << Log();
    EXPECT_EQ(LinesHolding("save error"), 0) << Log();
    readOnly.reset();
    fullFile.reset();
    disk.Clear();
    TearDown();  // the database closes before the disk under it goes
  }
}

TEST_F(SaveLoadSceneEndToEndTest, SavingWithNoPlayScreenUnderneathSavesNothing) {
  Open("SaveLoadScene");
  ASSERT_EQ(screen->mode, Scenes::SaveLoadScene::Save);
  ClickSpot(SavePanel(1));
  EXPECT_FALSE(Saves().ValidateSlot(0, SaveData()));
  EXPECT_NE(Log().find("nothing to save"), std::string::npos);
}

// Where the player comes back to a saved page from.
enum class LoadFrom { Title, PlayScreen, QuickLoad };

// A page played to from a tag of the sample script, saved, and loaded again. After the
// save point and after a choice play resumes at a line that opens no box itself; the
// phone's line opens its box again.
struct SavedPage {
  const char* name;
  const char* tag;
  bool choose;
  const char* words;
  const char* boxName;
  // The box on the screen: the window right of the face layers' picture, or the phone.
  int left, top, right, bottom;
  LoadFrom from;
};
constexpr SavedPage kSavedPages[] = {
    {"SavePointFromTheTitle", "asksave", false, "ここでセーブできます", "dialogue", 150, 416, 1024, 576, LoadFrom::Title},
    {"AfterAChoiceFromTheTitle", "select", true, "赤を選びました", "dialogue", 150, 416, 1024, 576, LoadFrom::Title},
    {"PhoneFromTheTitle", "mobilephone", false, "明日は十時に駅前で", "mobilephone", 332, 24, 692, 524,
     LoadFrom::Title},
    {"SavePointFromThePlayScreen", "asksave", false, "ここでセーブできます", "dialogue", 150, 416, 1024, 576,
     LoadFrom::PlayScreen},
    {"AfterAChoiceFromTheQuickLoad", "select", true, "赤を選びました", "dialogue", 150, 416, 1024, 576,
     LoadFrom::QuickLoad},
};

class SavedPageLoadTest : public SaveLoadSceneEndToEndTest, public testing::WithParamInterface<SavedPage> {
protected:
  // Play from the page's tag until its page is shown whole; the first choice is taken.
  Scenes::ScenarioScene* PlayTo(const SavedPage& page) {
    Scenes::ScenarioScene* play = StartPlay();
    std::int32_t after = 0;
    if (!play || !Scenario::BlockSearcher().Search("sample", "", page.tag, 0, after)) return nullptr;
    play->conductor.JumpToLine("sample", static_cast<std::uint32_t>(after - 1));
    if (page.choose) {
      const auto& choice = dynamic_cast<Scenario::SelectState&>(*play->conductor.states.at(Scenario::StateId::Select));
      EXPECT_TRUE(WaitFor([&] {
        return play->conductor.stateId == Scenario::StateId::Select &&
               choice.selectObject->state == Objects::SelectObject::Waiting;
      }));
      harness->input->PressKey(Input::kKeyEnter);
      Frames(1);
      harness->input->ReleaseKey(Input::kKeyEnter);
    }
    return PageOf(*play, page.words) ? play : nullptr;
  }
  // Runs until the play screen shows the page of the words whole, its box at rest.
  bool PageOf(Scenes::ScenarioScene& play, const std::string& words) {
    const bool shown = WaitFor([&] {
      Objects::TextBox* box = play.GetCurrentTextBox();
      return box && box->message.text.find(words) != std::string::npos;
    });
    if (!shown || !PageShown(play)) return false;
    MoveTo(500, 300);
    Frames(30);
    return true;
  }
  void Save(Scenes::ScenarioScene& play, LoadFrom from) {
    if (from == LoadFrom::QuickLoad) {
      ClickMenu(play, kMenuQuickSave);
      return;
    }
    ClickMenu(play, kMenuSave);
    ASSERT_TRUE(TakeCurrent());
    ClickSpot(SavePanel(4));
    Back();
    ASSERT_EQ(Manager().currentScene, &play);
  }
  void Load(Scenes::ScenarioScene& play, LoadFrom from) {
    if (from == LoadFrom::Title)
      OpenInMode(Scenes::SaveLoadScene::Load, scene);  // over the home screen, as from the title
    else
      ClickMenu(play, from == LoadFrom::QuickLoad ? kMenuQuickLoad : kMenuLoad);
    ClickSpot(from == LoadFrom::QuickLoad ? QuickRow(1) : SavePanel(4));
    ASSERT_EQ(DialogName(), from == LoadFrom::QuickLoad ? "100" : "003");
    Answer(true);
  }
  // The pixels of the rectangle that differ between two screens.
  static int Differing(const TestSupport::ScreenPixels& one, const TestSupport::ScreenPixels& other,
                       const SavedPage& page) {
    int differing = 0;
    for (int y = page.top; y < page.bottom; ++y)
      for (int x = page.left; x < page.right; ++x) differing += one.At(x, y) != other.At(x, y);
    return differing;
  }
};

// The loaded play shows its page in the box it was saved in, as the page was shown before
// the save, and only that box.
TEST_P(SavedPageLoadTest, TheLoadedPageIsShownWholeInItsBox) {
  const SavedPage& page = GetParam();
  StartEngine(2);
  Scenes::ScenarioScene* play = PlayTo(page);
  ASSERT_NE(play, nullptr) << "the page is never shown";
  const TestSupport::ScreenPixels saved = Shown();
  Save(*play, page.from);
  Load(*play, page.from);

  auto* loaded = dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded != play, page.from == LoadFrom::Title);
  EXPECT_TRUE(PageOf(*loaded, page.words));
  EXPECT_EQ(loaded->currentTextBoxName, page.boxName);
  for (const auto& [name, box] : loaded->textBoxes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(box->state, name == page.boxName ? Objects::Shown : Objects::Hidden);
  }
  EXPECT_EQ(loaded->GetCurrentTextBox()->visible, 1);
  EXPECT_EQ(Differing(Shown(), saved, page), 0);
  Shoot(std::string("loaded-") + page.name);
}

void PrintTo(const SavedPage& page, std::ostream* out) { *out << page.name; }
std::string SavedPageName(const testing::TestParamInfo<SavedPage>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Pages, SavedPageLoadTest, testing::ValuesIn(kSavedPages), SavedPageName);

// The first page is shown; the second page's button under the pointer looks neither chosen
// nor at rest.
TEST_F(SaveLoadSceneEndToEndTest, APageButtonUnderThePointerLooksApartFromTheShownPagesOne) {
  StartEngine(2);
  OpenInMode(Scenes::SaveLoadScene::Load);
  ExpectPointerLookOfItsOwn({200, 508, 40, 24}, {244, 508, 40, 24}, {60, 545});
}

}  // namespace
