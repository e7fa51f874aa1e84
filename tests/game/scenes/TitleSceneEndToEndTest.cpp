#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/NameEntryScene.h"
#include "game/scenes/SaveLoadScene.h"
#include "game/scenes/ScenarioSelectScene.h"
#include "game/scenes/SpecialMenuScene.h"
#include "game/scenes/TitleScene.h"
#include "input/KeyCode.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "platform/window/FakeInputDevice.h"
#include "platform/window/Session.h"
#include "scenes/ConfigScene.h"
#include "scenes/MovieScene.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"
#include "support/TestFolder.h"
#include "support/Users.h"

namespace {

using namespace GameScreensTest;

// tools/orvtools/sampletitle.py: the logo's ground and the menu buttons' colour.
constexpr Rgb kLogoGround{60, 40, 100}, kMenuButton{70, 70, 160};
constexpr const char* kMusic = "BGM01_system";
// What a template without tables lacks: every table the game reads.
constexpr const char* kLacksEveryTable =
    "it lacks the tables systemdata, charactervoicedata, alreadyreaddata, systemvariable, keyvalue, playdata, "
    "playvariable, objectdata, accessorydata, animationdata, sounddata, effectdata, waitingcommand";

class TitleSceneEndToEndTest : public GameScreenTest<Scenes::TitleScene> {
protected:
  static void SetUpTestSuite() { BuildGame("title-game", kGame); }
  // The title pushed over the current scene; its frames are left to the test.
  Scenes::TitleScene& PushTitle() {
    auto& manager = Manager();
    manager.PushScene(manager.CreateScene("TitleScene"), manager.currentScene);
    screen = dynamic_cast<Scenes::TitleScene*>(manager.currentScene);
    EXPECT_NE(screen, nullptr);
    return *screen;
  }
  int AlphaOf(const char* child) const {
    const Objects::Object* found = screen->layout.Find(child);
    return found ? found->alpha : -1;
  }
  bool TitleCallLoaded() const { return Loaded("sys_title_a") || Loaded("sys_title_b"); }
  // LOAD at the title, then BACK: the title is current again, its menu faded in.
  void LoadAndBack() {
    ClickSpot(TitleButton(kLoad));
    ASSERT_NE(dynamic_cast<Scenes::SaveLoadScene*>(Manager().currentScene), nullptr);
    Back();
    ASSERT_EQ(Manager().currentScene, screen);
    ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
  }
  // CONFIG at the title, a message speed chosen (a write), then BACK and yes to keeping it.
  void OptionsVisit(int speed) {
    ClickSpot(TitleButton(kConfig));
    ASSERT_NE(dynamic_cast<Scenes::ConfigScene*>(Manager().currentScene), nullptr);
    ClickAndSettle(203 + 50 * speed, 43);
    ClickAndSettle(698, 516);
    ASSERT_EQ(DialogName(), "AskSaveDialog");
    Answer(true);
    ASSERT_EQ(Manager().currentScene, screen);
    ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
  }
  // A start without the save database: another program holds it locked as the game starts, or
  // a file lies where its data folder belongs.
  struct WithoutTheSaveDatabase {
    explicit WithoutTheSaveDatabase(bool locked) : locked(locked) {}
    const bool locked;
    std::string path, dataHome, inTheWay;
    // The game's save database template, and what is done to it before the start.
    std::string templatePath;
    std::function<void()> beforeTheStart;
    std::optional<TestSupport::FaultyDisk> disk;
    SQLite::Connection other;
  };
  // The title up on a start `without` names (the other program lets go once it is up);
  // `before` is what that program writes into the player's database first.
  void StartTitle(WithoutTheSaveDatabase& without, const char* before = nullptr) {
    StartEngine(2);
    without.path = SaveData().FileName();
    without.templatePath = IO::FileManager::GetInstance()->GetPath(IO::Executable) + "savedata.qzed";
    harness.reset();
    without.disk.emplace().OnLockWait([](int) {});
    without.dataHome = std::getenv("XDG_DATA_HOME");
    without.inTheWay = (std::filesystem::path(without.dataHome) / "in-the-way").string();
    if (without.locked) {
      ASSERT_TRUE(without.other.Open(without.path.c_str(), SQLite::Connection::kReadWrite));
      if (before) {
        ASSERT_TRUE(without.other.Execute(before));
      }
      ASSERT_TRUE(without.other.Execute("BEGIN EXCLUSIVE"));
    } else {
      std::ofstream(without.inTheWay) << "a file where the data folder belongs";
      setenv("XDG_DATA_HOME", without.inTheWay.c_str(), 1);
    }
    if (without.beforeTheStart) without.beforeTheStart();
    StartEngine(2);
    PushTitle();
    ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
    if (without.locked) {
      ASSERT_TRUE(without.other.Execute("ROLLBACK"));
    }
  }
  // The data folder and the save database as they were, a game started on them.
  void Restore(WithoutTheSaveDatabase& without) {
    setenv("XDG_DATA_HOME", without.dataHome.c_str(), 1);
    std::filesystem::remove_all(without.inTheWay);
    without.other.Close();
    harness.reset();
    StartEngine(2);
    TearDown();  // the database closes before the disk under it goes
  }
};

TEST_F(TitleSceneEndToEndTest, TheLogoFadesInOverFiftyTwoFramesAndThenTheMenu) {
  StartEngine(2);
  PushTitle();
  std::vector<int> logo, menu;
  while (logo.size() < 110) {
    harness->RunFrames(1);
    if (AlphaOf("title") < 0) continue;  // not initialized yet
    if (logo.empty()) {
      EXPECT_TRUE(TitleCallLoaded());
    }
    logo.push_back(AlphaOf("title"));
    menu.push_back(AlphaOf("title_menu_bace"));
    EXPECT_EQ(AlphaOf("title_Start"), menu.back());
    EXPECT_EQ(AlphaOf("title_GameEnd"), menu.back());
  }
  std::vector<int> expectedLogo, expectedMenu(52, 0);
  for (int alpha = 0; alpha <= 250; alpha += 5) {
    expectedLogo.push_back(alpha);
    expectedMenu.push_back(alpha);
  }
  expectedLogo.resize(110, 255);
  expectedMenu.resize(110, 255);
  EXPECT_EQ(logo, expectedLogo);
  EXPECT_EQ(menu, expectedMenu);
  EXPECT_EQ(screen->fadePhase, 0);
  Frames(20);
  EXPECT_EQ(At(220, 95), kLogoGround);
  EXPECT_EQ(At(420, 270), kMenuButton);
  EXPECT_TRUE(Loaded(kMusic));
  Shoot("title");
}

TEST_F(TitleSceneEndToEndTest, AScreenClosingOverTheTitleBringsACallAndTheFadeButNotTheMusicAgain) {
  StartEngine(2);
  PushTitle();
  Frames(130);
  Audio::Sound* music = Sounds().GetSound(kMusic);
  ASSERT_NE(music, nullptr);

  ClickSpot(TitleButton(kConfig));
  ASSERT_NE(dynamic_cast<Scenes::ConfigScene*>(Manager().currentScene), nullptr);
  EXPECT_TRUE(Loaded("sys_config"));
  ClickAndSettle(698, 516);  // the option screen's back button

  ASSERT_EQ(Manager().currentScene, screen);
  EXPECT_FALSE(Loaded("sys_config"));
  EXPECT_TRUE(TitleCallLoaded());
  EXPECT_EQ(screen->fadePhase, 1);
  EXPECT_LT(AlphaOf("title"), 255);
  EXPECT_EQ(AlphaOf("title_Start"), 0);
  EXPECT_EQ(Sounds().GetSound(kMusic), music);
}

TEST_F(TitleSceneEndToEndTest, TheOpeningMovieStartsOnlyAfterTwoFullIdleMinutes) {
  StartEngine(2);
  PushTitle();
  Frames(130);
  ASSERT_EQ(screen->fadePhase, 0);
  harness->clock.Set(screen->activatedAt + Scenes::TitleScene::kIdleMilliseconds - 17);
  harness->RunFrames(1, 17);  // exactly two minutes
  ASSERT_EQ(Manager().currentScene, screen);

  harness->RunFrames(1, 1);
  auto* movie = dynamic_cast<Scenes::MovieScene*>(Manager().currentScene);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->movieName, "opening");
  EXPECT_EQ(movie->nextSceneName, "TitleScene");
}

TEST_F(TitleSceneEndToEndTest, ClearsWhatIsLeftOfTheLastPlayAndTakesTheStoredNamesThroughTheFilter) {
  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  auto& saves = *IO::SaveManager::GetInstance();
  ASSERT_TRUE(saves.Save(120, *play));
  Options().lastquicksaveid = 121;
  Play().jumpLocked = 1;
  Play().firstName.clear();
  Variables().SetValue("HQNキャラA好感度", 30);
  System().SetString("lastfirstname", "Mi<nako");
  System().SetString("lastfamilyname", "Aoi");
  ASSERT_TRUE(Sounds().Load("S_se_022", Audio::Se));

  PushTitle();
  Frames(5);
  EXPECT_FALSE(saves.ValidateSlot(120, SaveData()));
  EXPECT_EQ(Options().lastquicksaveid, 0);
  EXPECT_EQ(Play().jumpLocked, 0);
  EXPECT_EQ(Variables().GetValue("HQNキャラA好感度"), 0);
  EXPECT_FALSE(Loaded("S_se_022"));
  EXPECT_EQ(Play().firstName, "Mi・na");
  EXPECT_EQ(Play().familyName, "Aoi");

  // A first name kept from a play of this run keeps both names.
  Play().firstName = "Kei";
  Play().familyName.clear();
  PushTitle();
  Frames(5);
  EXPECT_EQ(Play().firstName, "Kei");
  EXPECT_EQ(Play().familyName, "");
}

TEST_F(TitleSceneEndToEndTest, AGroupWithoutVoicesOrAVoiceOutsideItsFolderPlaysNothing) {
  StartEngine(2);
  PushTitle();
  Frames(3);
  Sounds().UnloadChannel(Audio::Voice);
  screen->systemVoices.emplace(7, "..\\..\\outside");
  screen->PlayTitleVoice(9);
  screen->PlayTitleVoice(7);
  EXPECT_EQ(Sounds().GetSound("..\\..\\outside"), nullptr);
  EXPECT_FALSE(TitleCallLoaded());
}

TEST_F(TitleSceneEndToEndTest, QuitAsksFirstAndLoadOpensTheLoadScreen) {
  StartEngine(2);
  PushTitle();
  Frames(130);
  ClickSpot(TitleButton(kQuit));
  EXPECT_EQ(DialogName(), "GameEnd");
  Answer(false);
  EXPECT_EQ(Manager().currentScene, screen);

  ClickSpot(TitleButton(kLoad));
  auto* load = dynamic_cast<Scenes::SaveLoadScene*>(Manager().currentScene);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->mode, Scenes::SaveLoadScene::Load);
  EXPECT_EQ(load->parent, screen);
  EXPECT_TRUE(Loaded("sys_load"));
}

// Another program holds the save database (the sqlite3 shell in BEGIN EXCLUSIVE) while LOAD
// opens and closes over the title. Taken during the run: LOAD waits for the lock once and greys
// its slots; BACK, a press of its own, waits once more as the title writes the system
// variables, and says in one line that they were not saved. They stay in memory, and once the
// other program lets go the next screen that closes over the title writes them. Held from the
// start: the title writes nothing into the file it could not open, and neither waits for the
// lock nor names it again.
TEST_F(TitleSceneEndToEndTest, SystemVariablesALockKeepsFromTheFileAreToldNotSaved) {
  TestSupport::FaultyDisk disk;  // under the save database from the start
  int waits = 0;
  disk.CountLockWaits(waits);
  StartEngine(2);
  const std::string path = SaveData().FileName();
  PushTitle();
  ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
  const auto stored = [&other] {
    auto select = other.Prepare("SELECT value FROM systemvariable WHERE name = 'ED_A'");
    int value = -1;
    if (select && select->Step()) select->GetInt(0, value);
    return value;
  };
  ASSERT_EQ(stored(), 0);
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  System().SetValue("ED_A", 3);
  ClearLog();
  waits = 0;
  LoadAndBack();
  EXPECT_EQ(waits, 2) << "LOAD and BACK wait once each";
  EXPECT_EQ(LinesHolding("The system variables were not saved: database is locked"), 1) << Log();
  EXPECT_EQ(LinesHolding("not saved"), 1) << Log();
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  EXPECT_EQ(stored(), 0);
  LoadAndBack();
  EXPECT_EQ(stored(), 3) << "the values held in memory are written once the lock is gone";
  EXPECT_EQ(waits, 2);

  harness.reset();
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  StartEngine(2);
  PushTitle();
  ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
  System().SetValue("ED_A", 5);
  ClearLog();
  waits = 0;
  LoadAndBack();
  EXPECT_EQ(waits, 1) << "LOAD tries the file again once; BACK does not";
  EXPECT_EQ(LinesHolding("database is locked"), 1) << "the load screen's line alone\n" << Log();
  EXPECT_EQ(LinesHolding("not saved"), 0) << "the title writes nothing into a file it could not open\n" << Log();
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  EXPECT_EQ(stored(), 3);
  other.Close();
  TearDown();  // the database closes before the disk under it goes
}

// A cause that lasts the whole run: the start could not read the save database, which another
// program held (let go since, a load reached it, and it keeps its own options, voice switches,
// read marks and system variables), or the save folder cannot be made (a file lies where its
// data folder belongs, tried again before each save). Over returns to the title, visits to the
// options and a save, the cause is said once; the close's line names every write it left out.
TEST_F(TitleSceneEndToEndTest, ACauseThatLastsTheRunIsSaidOnce) {
  struct Said {
    std::string text;
    int lines;
  };
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "the save database held at the start" : "a save folder that cannot be made");
    WithoutTheSaveDatabase without(locked);
    ASSERT_NO_FATAL_FAILURE(StartTitle(without));
    const std::string& path = without.path;
    const std::string& inTheWay = without.inTheWay;
    for (int visit = 0; visit < 3; ++visit) LoadAndBack();
    OptionsVisit(1);
    OptionsVisit(2);
    LoadAndBack();
    Frames(120);
    Scenes::ScenarioScene* play = StartPlay();
    ASSERT_NE(play, nullptr);
    ClickMenu(*play, kMenuSave);
    ASSERT_NE(dynamic_cast<Scenes::SaveLoadScene*>(Manager().currentScene), nullptr);
    ClickSpot(SavePanel(3));
    const std::string cause = locked ? "the save database " + path +
                                           " could not be read at the start (database is locked), so its own are kept"
                                     : "the save database cannot be made (its folder " + inTheWay;
    const std::vector<Said> run =
        locked ? std::vector<Said>{{cause, 1}, {"not saved", 1}}
               : std::vector<Said>{{"cannot be created", 1},
                                   {"The save database cannot be made (its folder " + inTheWay, 1},
                                   {"open save db error", 0},
                                   {"thumbnail", 0},
                                   {"not saved", 1}};
    for (const Said& said : run) EXPECT_EQ(LinesHolding(said.text), said.lines) << said.text << "\n" << Log();
    ClearLog();
    harness->Stop();
    EXPECT_EQ(LinesHolding("The options, voice switches, read marks and system variables were not saved: " + cause),
              1)
        << Log();
    EXPECT_EQ(LinesHolding(cause), 1) << Log();
    Restore(without);
  }
}

// What a save database holds of what the sample's play sets: the names of the name entry, the
// ending's flag and the second voice switch; "?" and -1 for what cannot be read.
struct HeldByTheFile {
  std::string familyName = "?", firstName = "?";
  int ending = -1, secondVoice = -1;
  bool operator==(const HeldByTheFile&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HeldByTheFile& held) {
  return out << held.familyName << " " << held.firstName << ", ending " << held.ending << ", second voice "
             << held.secondVoice;
}

HeldByTheFile ReadHeld(const std::string& path) {
  HeldByTheFile held;
  SQLite::Connection file;
  if (!file.Open(path.c_str(), SQLite::Connection::kReadOnly)) return held;
  const auto text = [&file](const char* key) {
    auto select = file.Prepare("SELECT value FROM keyvalue WHERE key = ?");
    std::string value = "?";
    if (select && select->BindText(1, key) && select->Step()) select->GetText(0, value);
    return value;
  };
  const auto number = [&file](const char* sql) {
    auto select = file.Prepare(sql);
    int value = -1;
    if (select && select->Step()) select->GetInt(0, value);
    return value;
  };
  held.familyName = text("lastfamilyname");
  held.firstName = text("lastfirstname");
  held.ending = number("SELECT value FROM systemvariable WHERE name = 'ED_A'");
  held.secondVoice = number("SELECT play FROM charactervoicedata WHERE name = 'chr_b'");
  return held;
}

// A start that could not read the save database (another program held it) or make it (a file
// lay where its data folder belongs) holds what a first run holds: the options screen shows
// the voice switches ON as the template has them, the voices play, and the names typed at the
// name entry and an ending reached in play are held, so that EXTRA opens what the ending
// unlocks. A save folder that can be made in play gets, with the first save, a save database
// holding them, and the close writes them again; a database the start could not read keeps
// its own, also once the play reached it.
TEST_F(TitleSceneEndToEndTest, ARunWithoutItsSaveDatabaseHoldsWhatAFirstRunHolds) {
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "the save database held at the start" : "a save folder made in play");
    WithoutTheSaveDatabase without(locked);
    ASSERT_NO_FATAL_FAILURE(StartTitle(without,
                                       "UPDATE keyvalue SET value = 'Kept' WHERE key = 'lastfamilyname'; "
                                       "UPDATE charactervoicedata SET play = 0 WHERE name = 'chr_b'"));
    const HeldByTheFile playersOwn{"Kept", "", 0, 0};
    if (locked) {
      ASSERT_EQ(ReadHeld(without.path), playersOwn) << "the other program's writes";
    }
    const std::string& inTheWay = without.inTheWay;

    ClickSpot(TitleButton(kConfig));
    auto* options = dynamic_cast<Scenes::ConfigScene*>(Manager().currentScene);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->voiceSelects[0].GetSelected(), 0) << "MINA ON";
    EXPECT_EQ(options->voiceSelects[1].GetSelected(), 0) << "YUI ON";
    ClickAndSettle(698, 516);
    ASSERT_EQ(Manager().currentScene, screen);
    for (const char* voice : {"chr_a_001", "chr_b_001", "sys_title_a"})
      EXPECT_EQ(Sounds().IsVoiceEnabled(voice), 1) << voice;

    ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
    ClickSpot(TitleButton(kStart));
    ASSERT_NE(dynamic_cast<Scenes::NameEntryScene*>(Manager().currentScene), nullptr);
    Type("Aoi");
    harness->input->PressKey(Input::kKeyEnter);
    Frames(1);
    harness->input->ReleaseKey(Input::kKeyEnter);
    Frames(1);
    Type("Mina");
    ClickSpot({512, 420});
    ASSERT_NE(dynamic_cast<Scenes::ScenarioSelectScene*>(Manager().currentScene), nullptr);
    Scenes::ScenarioScene* play = StartPlay();
    ASSERT_NE(play, nullptr);
    RunTags("<value name=\"案内人ED\" value=\"1\"><value name=\"ED_A\" value=\"1\">");
    EXPECT_EQ(System().GetString("lastfamilyname"), "Aoi");
    EXPECT_EQ(System().GetString("lastfirstname"), "Mina");
    EXPECT_EQ(LinesHolding("<value>"), 0) << "the play's flags are held";

    if (!locked) {
      ASSERT_EQ(unlink(inTheWay.c_str()), 0);
      ASSERT_TRUE(std::filesystem::create_directory(inTheWay));
    }
    ClickMenu(*play, kMenuQuickSave);
    EXPECT_TRUE(IO::SaveManager::GetInstance()->ValidateSlot(IO::SaveManager::kFirstQuickSave, SaveData()));
    const std::string reached = SaveData().FileName();
    ASSERT_FALSE(reached.empty());
    const HeldByTheFile played{"Aoi", "Mina", 1, 1};
    EXPECT_EQ(ReadHeld(reached), locked ? playersOwn : played) << "at the first save";

    PushTitle();
    ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
    ClickSpot(TitleButton(kSpecial));
    auto* extras = dynamic_cast<Scenes::SpecialMenuScene*>(Manager().currentScene);
    ASSERT_NE(extras, nullptr);
    for (const char* unlocked : {"sp_menu_extra_voice", "sp_menu_vs"}) {
      const auto* button = dynamic_cast<const Controls::Button*>(extras->layout.Find(unlocked));
      ASSERT_NE(button, nullptr) << unlocked;
      EXPECT_EQ(button->enabled, 1) << unlocked;
    }
    harness->Stop();
    EXPECT_EQ(ReadHeld(reached), locked ? playersOwn : played) << "after the close";
    Restore(without);
  }
}

// The save database's template damaged or missing, as a start that could not read the save
// database finds it (another program holds that): the template is named in one line, by its
// path, with what is wrong with it, and the run holds the defaults a first run holds without a
// row, the voice switches ON as the voices play; no line names the copy of it held in memory.
TEST_F(TitleSceneEndToEndTest, ADamagedTemplateIsNamedOnceByItsPathAndTheRunHoldsTheDefaults) {
  const auto write = [](const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  const auto runSql = [](const std::string& path, const char* sql) {
    SQLite::Connection file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.Execute(sql)) << file.LastError();
  };
  const std::string unread = " cannot be read: ";
  const std::string defaults = "; the options, voice switches and read marks keep their defaults in this run.";
  struct Damage {
    const char* name;
    std::function<void(const std::string& path, const std::string& sound)> make;
    // The line said, around the template's path.
    std::string before, after;
  };
  const Damage damages[] = {
      {"missing", [](const std::string& path, const std::string&) { std::filesystem::remove(path); },
       "The save database's template ", unread + "it is missing" + defaults},
      {"garbage", [&](const std::string& path, const std::string&) { write(path, std::string(4096, 'g')); },
       "The save database's template ", unread + "file is not a database" + defaults},
      {"truncated",
       [&](const std::string& path, const std::string& sound) { write(path, sound.substr(0, sound.size() / 2)); },
       "The save database's template ", unread + "database disk image is malformed" + defaults},
      {"empty", [&](const std::string& path, const std::string&) { write(path, ""); },
       "The save database's template ", unread + "it is empty" + defaults},
      {"no tables",
       [&](const std::string& path, const std::string&) {
         std::filesystem::remove(path);
         runSql(path, "CREATE TABLE gone (a); DROP TABLE gone;");
       },
       "The save database's template ",
       unread + kLacksEveryTable + defaults},
      {"tables dropped",
       [&](const std::string& path, const std::string&) {
         runSql(path, "DROP TABLE systemdata; DROP TABLE charactervoicedata;");
       },
       "The save database's template ", unread + "it lacks the tables systemdata, charactervoicedata" + defaults},
      {"options row deleted", [&](const std::string& path, const std::string&) { runSql(path, "DELETE FROM systemdata"); },
       "The save database ",
       " lacks its options row, which cannot be made again; the options keep their defaults: attempt to write a "
       "readonly database"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    WithoutTheSaveDatabase without(true);
    std::string sound;
    without.beforeTheStart = [&] {
      std::ifstream in(without.templatePath, std::ios::binary);
      sound.assign(std::istreambuf_iterator<char>(in), {});
      damage.make(without.templatePath, sound);
    };
    ASSERT_NO_FATAL_FAILURE(StartTitle(without));
    ClickSpot(TitleButton(kConfig));
    auto* options = dynamic_cast<Scenes::ConfigScene*>(Manager().currentScene);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->voiceSelects[0].GetSelected(), 0) << "MINA ON";
    EXPECT_EQ(options->voiceSelects[1].GetSelected(), 0) << "YUI ON";
    for (const char* voice : {"chr_a_001", "chr_b_001"}) EXPECT_EQ(Sounds().IsVoiceEnabled(voice), 1) << voice;
    harness->Stop();
    EXPECT_EQ(LinesHolding(damage.before + without.templatePath + damage.after), 1) << Log();
    EXPECT_EQ(LinesHolding(without.templatePath), 1) << Log();
    EXPECT_EQ(LinesHolding("database x"), 0) << Log();
    write(without.templatePath, sound);
    Restore(without);
  }
}

// A first run on a template that cannot give a save database: one line names the template by
// its path and what is wrong with it, one says the save database cannot be made; no line names
// a copy of the template, and nothing is left in the save folder that a later start would take
// for the player's database. The run holds a first run's values, the options screen adds no
// line, and the template mended gives the next start its save database. A template that is
// there but is no file the player's game may read is not called missing.
TEST_F(TitleSceneEndToEndTest, AFirstRunOnATemplateThatCannotGiveASaveDatabaseNamesTheTemplateOnce) {
  StartEngine(2);
  const std::string saves = SaveData().FileName();
  const std::filesystem::path saveFolder = std::filesystem::path(saves).parent_path();
  const std::string templatePath = IO::FileManager::GetInstance()->GetPath(IO::Executable) + "savedata.qzed";
  harness.reset();
  std::ifstream in(templatePath, std::ios::binary);
  const std::string sound(std::istreambuf_iterator<char>(in), {});
  in.close();
  // Whatever is at the template's path (a folder, a pipe) gives way to a new file.
  const auto write = [&](const std::string& bytes) {
    std::filesystem::remove(templatePath);
    std::ofstream(templatePath, std::ios::binary | std::ios::trunc) << bytes;
  };
  // The header's write and read versions (bytes 18 and 19) of a file format SQLite does not know.
  std::string laterFormat = sound;
  laterFormat[18] = laterFormat[19] = 3;
  const auto runSql = [&](const char* sql) {
    SQLite::Connection file;
    ASSERT_TRUE(file.Open(templatePath.c_str()));
    ASSERT_TRUE(file.Execute(sql)) << file.LastError();
  };
  struct Broken {
    const char* name;
    std::function<void()> make;
    std::string why;
    bool asThePlayer = false;  // the game run as the player, whom root's powers do not help
  };
  const Broken brokens[] = {
      {"garbage", [&] { write(std::string(4096, 'g')); }, "file is not a database"},
      {"empty", [&] { write(""); }, "it is empty"},
      {"missing", [&] { std::filesystem::remove(templatePath); }, "it is missing"},
      {"no tables",
       [&] {
         std::filesystem::remove(templatePath);
         runSql("CREATE TABLE gone (a); DROP TABLE gone;");
       },
       kLacksEveryTable},
      {"tables dropped", [&] { runSql("DROP TABLE systemdata; DROP TABLE keyvalue; DROP TABLE playdata;"); },
       "it lacks the tables systemdata, keyvalue, playdata"},
      // An index whose declaration was changed under its entries: SQLite reads the tables, but
      // its integrity check finds the index wrong.
      {"failing its integrity check",
       [&] {
         runSql("CREATE INDEX marks ON alreadyreaddata (scriptline);"
                "INSERT INTO alreadyreaddata VALUES ('start', 1, 2);"
                "PRAGMA writable_schema = ON;"
                "UPDATE sqlite_master SET sql = 'CREATE INDEX marks ON alreadyreaddata (value)' WHERE name = 'marks';");
       },
       "it fails the integrity check (row 1 missing from index marks)"},
      {"of a later file format", [&] { write(laterFormat); }, "file is not a database"},
      {"a folder",
       [&] {
         std::filesystem::remove(templatePath);
         std::filesystem::create_directory(templatePath);
       },
       "it is a folder"},
      {"a pipe",
       [&] {
         std::filesystem::remove(templatePath);
         ASSERT_EQ(mkfifo(templatePath.c_str(), 0644), 0);
       },
       "it is not a regular file"},
      // Last: without root it cannot run.
      {"unreadable to the player", [&] { std::filesystem::permissions(templatePath, std::filesystem::perms::none); },
       "Permission denied", true},
  };
  for (const Broken& broken : brokens) {
    SCOPED_TRACE(broken.name);
    if (broken.asThePlayer && !TestSupport::CanActAsAnotherUser())
      GTEST_SKIP() << "only root can run the game as the player, so a template the player may not read is left "
                      "untried";
    harness.reset();
    std::filesystem::remove_all(saveFolder);
    write(sound);
    broken.make();
    const auto firstRun = [&] {
      StartEngine(2);
      PushTitle();
      ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
      for (const char* voice : {"chr_a_001", "chr_b_001"}) EXPECT_EQ(Sounds().IsVoiceEnabled(voice), 1) << voice;
      const int aboutTheSaves = LinesHolding("save");
      OptionsVisit(3);
      EXPECT_EQ(LinesHolding("save"), aboutTheSaves) << "the options screen\n" << Log();
      harness->Stop();
    };
    if (broken.asThePlayer) {
      // The player's own save folder, so that only the template keeps the save database from being made.
      std::filesystem::create_directories(saveFolder);
      TestSupport::GiveToUser(saveFolder, TestSupport::kPlayer);
      ASSERT_TRUE(TestSupport::RunAsUser(TestSupport::kPlayer, [&] {
        firstRun();
        Platform::Session::EndThread();
      })) << "the test could not play as the player";
    } else {
      firstRun();
    }
    EXPECT_EQ(LinesHolding("The save database's template " + templatePath + " cannot be read: " + broken.why +
                           "; the options, voice switches and read marks keep their defaults in this run."),
              1)
        << Log();
    EXPECT_EQ(LinesHolding(templatePath), 1) << Log();
    EXPECT_EQ(LinesHolding("The save database cannot be made (its template cannot be read); nothing is saved"), 1)
        << Log();
    EXPECT_EQ(LinesHolding(saves + "."), 0) << Log();
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder, none))
      EXPECT_NE(entry.path().filename().string().rfind("savedata.qzed", 0), 0u) << entry.path();
    // Mended, the template gives the next start its save database, and nothing is in its way.
    write(sound);
    harness.reset();
    StartEngine(2);
    EXPECT_EQ(SaveData().FileName(), saves);
    EXPECT_EQ(LinesHolding(saves), 0) << Log();
  }
}

// A sound template whose file a database tool left in WAL mode gives a first run its save
// database without a line, one kept with the rollback journal as one made from the shipped
// template is: a save made in it loads after a restart.
TEST_F(TitleSceneEndToEndTest, ATemplateLeftInWalModeGivesAFirstRunASaveDatabaseThatKeepsItsSaves) {
  StartEngine(2);
  const std::string saves = SaveData().FileName();
  const std::string templatePath = IO::FileManager::GetInstance()->GetPath(IO::Executable) + "savedata.qzed";
  harness.reset();
  std::filesystem::remove_all(std::filesystem::path(saves).parent_path());
  const std::string sound = TestSupport::ReadBytes(templatePath);
  const auto journalMode = [](const std::string& path) {
    SQLite::Connection file;
    std::string mode;
    if (file.Open(path.c_str(), SQLite::Connection::kReadOnly)) {
      // SQLite learns the mode from the file's header at the first read.
      auto read = file.Prepare("SELECT count(*) FROM sqlite_master");
      if (read) read->Step();
      auto pragma = file.Prepare("PRAGMA journal_mode");
      if (pragma && pragma->Step()) pragma->GetText(0, mode);
    }
    return mode;
  };
  {
    SQLite::Connection file;
    ASSERT_TRUE(file.Open(templatePath.c_str()));
    ASSERT_TRUE(file.Execute("PRAGMA journal_mode = WAL"));
  }
  ASSERT_EQ(journalMode(templatePath), "wal");

  StartEngine(2);
  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  ClickMenu(*play, kMenuSave);
  ClickSpot(SavePanel(2));
  Frames(2);
  harness->Stop();
  TestSupport::WriteBytes(templatePath, sound);
  EXPECT_EQ(LinesHolding(templatePath), 0) << Log();
  EXPECT_EQ(LinesHolding("not saved"), 0) << Log();
  EXPECT_EQ(journalMode(saves), "delete");

  harness.reset();
  StartEngine(2);
  PushTitle();
  ASSERT_TRUE(WaitFor([this] { return screen->fadePhase == 0; }));
  ClickSpot(TitleButton(kLoad));
  ASSERT_NE(dynamic_cast<Scenes::SaveLoadScene*>(Manager().currentScene), nullptr);
  ClickSpot(SavePanel(2));
  ASSERT_EQ(DialogName(), "001") << "save 2 is not shown\n" << Log();
  Answer(true);
  ASSERT_TRUE(WaitFor([] { return dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene) != nullptr; }));
  EXPECT_TRUE(PageShown(dynamic_cast<Scenes::ScenarioScene&>(*Manager().currentScene)));
}

// A pointer moved in one move from a button to where nothing asks for a shape shows the
// arrow while it rests there, on the title and the screens it opens.
TEST_F(TitleSceneEndToEndTest, APointerMovedOffAButtonShowsTheArrowWhereItRests) {
  struct Move {
    const char* screen;
    const char* what;
    Spot button, away;
  };
  const Move moves[] = {
      {nullptr, "START", TitleButton(kStart), {171, 168}},
      {"ScenarioSelectScene", "ROUTE 1 to the locked ROUTE 3", RouteButton(1), RouteButton(3)},
      {"ConfigScene", "a message speed", {253, 43}, {900, 300}},
      {"ConfigScene", "BACK", {698, 516}, {900, 300}},
      {"SaveLoadScene", "a save slot", SavePanel(1), {1000, 30}},
      {"SaveLoadScene", "a page button", PageButton(2), {1000, 30}},
      {"SaveLoadScene", "BACK", kBack, {1000, 30}},
  };
  StartEngine(2);
  PushTitle();
  Frames(130);
  const auto shown = [&pointer = *harness->input] {
    const char* const names[] = {"arrow", "hand", "text beam"};
    return std::string(names[static_cast<int>(pointer.shape)]);
  };
  std::string opened = "TitleScene";
  for (const Move& move : moves) {
    if (move.screen && opened != move.screen) {
      opened = move.screen;
      Manager().PushScene(Manager().CreateScene(opened), Manager().currentScene);
      Frames(20);
    }
    SCOPED_TRACE(opened + ", " + move.what);
    MoveTo(move.button.x, move.button.y);
    Frames(2);
    EXPECT_EQ(shown(), "hand") << "on the button";
    MoveTo(move.away.x, move.away.y);
    Frames(3);
    EXPECT_EQ(shown(), "arrow") << "resting away from it";
  }
}

}  // namespace
