#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "harness/SampleGame.h"
#include "io/DataBaseManager.h"
#include "io/FakePlayScreen.h"
#include "io/SaveManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/HistoryManager.h"
#include "scenes/SceneManager.h"
#include "platform/system/LogOutput.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"
#include "support/GameFolder.h"
#include "support/LogText.h"
#include "support/SaveDatabase.h"
#include "support/ScriptFiles.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

class SampleGame : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(BuildSampleGame(folder.Root())); }

  // One run of the engine's start-up and shut-down around `play`.
  template <class Play>
  void Run(Play play) {
    Scenes::SceneManager scenes;
    scenes.Initialize();
    play();
    scenes.Finalize();
  }

  // The save database edited by hand between two runs.
  void Edit(const char* sql) {
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open(folder.SaveFile("savedata.qzed").c_str(), SQLite::Connection::kReadWrite));
    ASSERT_TRUE(saved.Execute(sql)) << sql << ": " << saved.ErrorMessage();
  }
  // The column dropped as the sqlite3 shell drops it, the table keeping its key; a column of
  // the key, which that cannot drop, by a rebuild of the table without it.
  void DropColumn(const std::string& table, const std::string& column) {
    std::string kept;
    {
      SQLite::Connection saved;
      ASSERT_TRUE(saved.Open(folder.SaveFile("savedata.qzed").c_str(), SQLite::Connection::kReadWrite));
      if (saved.Execute(("ALTER TABLE " + table + " DROP COLUMN " + column).c_str())) return;
      auto names = saved.Prepare("SELECT name FROM pragma_table_info(?) WHERE name <> ?");
      ASSERT_TRUE(names && names->BindText(1, table) && names->BindText(2, column));
      for (std::string name; names->Step() && names->GetText(0, name);) kept += (kept.empty() ? "" : ", ") + name;
    }
    Edit(("CREATE TABLE t AS SELECT " + kept + " FROM " + table + "; DROP TABLE " + table +
          "; ALTER TABLE t RENAME TO " + table)
             .c_str());
  }
  // Slots 3 and 5 saved in a run of their own, with a delayed command.
  void SaveTwoSlots() {
    std::filesystem::remove_all(folder.SaveFile(""));
    FakePlayScreen screen;
    screen.pending = {"wait"};
    Run([&] {
      Variable::PlayData::GetInstance()->scriptFile = "start";
      ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(3, screen));
      ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(5, screen));
    });
  }
  // Another program (the sqlite3 shell in BEGIN EXCLUSIVE) takes the save database this start
  // makes as soon as it has its own name, before the run opens it again under that name, and
  // holds it until `other` closes; `taken` says it did.
  void TakeAsItIsNamed(TestSupport::FaultyDisk& disk, SQLite::Connection& other, bool& taken) {
    disk.OnOpen([this, &other, &taken](const std::string& name) {
      if (name != folder.SaveFile("savedata.qzed") || std::exchange(taken, true)) return;
      ASSERT_TRUE(other.Open(name.c_str(), SQLite::Connection::kReadWrite));
      ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    });
  }
  std::size_t LogLinesWith(const std::string& part) const {
    std::size_t n = 0;
    for (const std::string& line : log.Lines()) n += line.find(part) != std::string::npos;
    return n;
  }
  std::size_t LogLinesWithAll(const std::vector<std::string>& parts) const {
    std::size_t n = 0;
    for (const std::string& line : log.Lines())
      n += std::all_of(parts.begin(), parts.end(),
                       [&](const std::string& part) { return line.find(part) != std::string::npos; });
    return n;
  }

  TestSupport::GameFolder folder;
  Platform::LogRecorder log;
};

TEST_F(SampleGame, StartsFromTheTemplateAndKeepsOptionsAndVariablesAcrossRuns) {
  ASSERT_NE(access(folder.SaveFile("savedata.qzed").c_str(), F_OK), 0);
  Run([&] {
    EXPECT_EQ(access(folder.SaveFile("savedata.qzed").c_str(), F_OK), 0);
    auto* preference = Variable::Preference::GetInstance();
    auto* system = Variable::SystemVariableManager::GetInstance();
    ASSERT_TRUE(preference && system && Variable::VariableManager::GetInstance());
    ASSERT_EQ(preference->characterVoices.size(), 3u);
    EXPECT_TRUE(system->Exists("TIPS_青"));
    EXPECT_TRUE(system->Exists("ev01"));
    preference->bgmvolume = 5;
    preference->lastquicksaveid = 120;
    preference->characterVoices[1]->play = 0;
    system->SetValue("ED_A", 1);
  });
  EXPECT_FALSE(IO::DataBaseManager::GetInstance());
  Run([] {
    auto* preference = Variable::Preference::GetInstance();
    EXPECT_EQ(preference->bgmvolume, 5);
    EXPECT_EQ(preference->lastquicksaveid, 0) << "quick saves last one run";
    EXPECT_EQ(preference->characterVoices[1]->play, 0);
    EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetValue("ED_A"), 1);
    EXPECT_TRUE(Variable::VariableManager::GetInstance()->variables.Exists("day"));
  });
}

// The options screen is the start scene and the close comes before its first frame set it up:
// first the writes of a lost display, then the rest of a close. The screen showed nothing, so
// it hands over nothing and the stored levels stay.
TEST_F(SampleGame, AnOptionsScreenNotYetSetUpLeavesTheStoredVolumesAtAClose) {
  Run([] {
    auto* options = Variable::Preference::GetInstance();
    options->bgmvolume = 6;
    options->sevolume = 5;
    options->voicevolume = 4;
  });
  folder.settingManager->system.startSceneName = "ConfigScene";
  const auto volumes = [] {
    const auto* options = Variable::Preference::GetInstance();
    return std::vector<int>{options->bgmvolume, options->sevolume, options->voicevolume};
  };
  Run([&] {
    auto* scenes = Scenes::SceneManager::GetInstance();
    ASSERT_EQ(scenes->pendingScenes.size(), 1u);
    scenes->SaveAtShutDown();
    EXPECT_EQ(volumes(), (std::vector<int>{6, 5, 4})) << "handed over at a lost display";
  });
  Run([&] { EXPECT_EQ(volumes(), (std::vector<int>{6, 5, 4})) << "stored at the close"; });
}

TEST_F(SampleGame, SlotsOutliveTheRunWhileQuickSavesAndSnapshotsGoWithIt) {
  FakePlayScreen screen;
  Run([&] {
    auto* saves = IO::SaveManager::GetInstance();
    ASSERT_TRUE(saves && Variable::PlayData::GetInstance());
    Variable::PlayData::GetInstance()->scriptFile = "start";
    ASSERT_TRUE(saves->Save(3, screen));
    ASSERT_TRUE(saves->Save(saves->GetQuickSaveId(), screen));

    // The backlog record and its snapshots go together, both ways.
    auto& history = IO::DataBaseManager::GetInstance()->history;
    auto* record = Scenario::HistoryManager::GetInstance();
    record->AddEntry("あ", "", "", "start", 1);
    ASSERT_TRUE(saves->SaveHistory(screen));
    record->Clear();
    EXPECT_FALSE(saves->serializer.Exists(history, 500));
    EXPECT_EQ(saves->historyCounter, 500);
    record->AddEntry("い", "", "", "start", 2);
    ASSERT_TRUE(saves->SaveHistory(screen));
    ASSERT_TRUE(saves->Load(screen, 3));
    EXPECT_EQ(record->count, 0);
    EXPECT_FALSE(saves->serializer.Exists(history, 500));
    ASSERT_TRUE(saves->SaveHistory(screen));
  });
  EXPECT_FALSE(IO::SaveManager::GetInstance());
  EXPECT_FALSE(Variable::PlayData::GetInstance());
  Run([&] {
    auto* saves = IO::SaveManager::GetInstance();
    auto& databases = *IO::DataBaseManager::GetInstance();
    EXPECT_TRUE(saves->ValidateSlot(3, databases.saveData));
    EXPECT_FALSE(saves->serializer.Exists(databases.saveData, 100));
    EXPECT_FALSE(saves->serializer.Exists(databases.history, 500));
    EXPECT_EQ(saves->GetQuickSaveId(), 100);
    ASSERT_TRUE(saves->Load(screen, 3));
    EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "start");
  });
}

// Seeding that fails (here a damaged game database) leaves no save database behind, so
// that the next start seeds one.
TEST_F(SampleGame, ASaveDatabaseIsKeptOnlyOnceItsSystemVariablesAreSeeded) {
  const std::string game = folder.ExecutableFile("gamedata.qzed");
  const std::string good = TestSupport::ReadBytes(game);
  TestSupport::WriteBytes(game, std::string(4096, 'x'));
  Run([] { EXPECT_FALSE(Variable::SystemVariableManager::GetInstance()->Exists("TIPS_青")); });
  EXPECT_NE(access(folder.SaveFile("savedata.qzed").c_str(), F_OK), 0);

  TestSupport::WriteBytes(game, good);
  Run([] { Variable::SystemVariableManager::GetInstance()->SetValue("ED_A", 2); });
  Run([] {
    auto* system = Variable::SystemVariableManager::GetInstance();
    EXPECT_TRUE(system->Exists("TIPS_青"));
    EXPECT_EQ(system->GetValue("ED_A"), 2);
  });
}

TEST_F(SampleGame, ReadMarksLastAcrossRunsAndTheScenarioManagersLiveFromStartToShutDown) {
  folder.settingManager->system.alreadyReadTextDelimiter = "textbox";
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"第一話", {"<textbox name=\"dialogue\">", "＠花子", "あ<pb>"}}}));
  Run([] {
    auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
    ASSERT_TRUE(marks && Scenario::CommandManager::GetInstance() && Scenario::HistoryManager::GetInstance());
    EXPECT_EQ(marks->textTags.back(), "<textbox");
    marks->RegisterScript("第一話");
    marks->MarkRead("第一話", 1);
  });
  EXPECT_FALSE(Scenario::AlreadyReadTextManager::GetInstance() || Scenario::CommandManager::GetInstance() ||
               Scenario::HistoryManager::GetInstance());
  Run([] {
    auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
    EXPECT_TRUE(marks->IsRead("第一話", 1));
    EXPECT_FALSE(marks->IsRead("第一話", 0));
  });
}

// The options table lost a column: the other options are read and written as they are, the
// lost one keeps its default, and each start says so once.
TEST_F(SampleGame, AnOptionsTableLackingAColumnKeepsEveryOtherOption) {
  Run([] {
    auto* options = Variable::Preference::GetInstance();
    options->bgmvolume = 5;
    options->messagespeed = 3;
    options->jumpmode = 0;
  });
  Edit("ALTER TABLE systemdata DROP COLUMN lastquicksaveid");
  log.Clear();
  Run([] {
    auto* options = Variable::Preference::GetInstance();
    EXPECT_EQ(options->bgmvolume, 5);
    EXPECT_EQ(options->messagespeed, 3);
    EXPECT_EQ(options->jumpmode, 0);
    EXPECT_EQ(options->fullscreen, 0);
    EXPECT_EQ(options->skipmode, 0);
    options->sevolume = 6;
  });
  EXPECT_EQ(LogLinesWith("lastquicksaveid"), 1u) << TestSupport::LogText(log);
  EXPECT_EQ(LogLinesWith("were not saved"), 0u) << TestSupport::LogText(log);
  Run([] { EXPECT_EQ(Variable::Preference::GetInstance()->sevolume, 6); });
}

// The options row was deleted: the start makes it again and says so in one line naming the
// file; a write that changes no row says so like any other failed write.
TEST_F(SampleGame, AMissingOptionsRowIsMadeAgainAndAWriteThatChangesNothingIsAFailure) {
  Run([] {});
  Edit("DELETE FROM systemdata");
  log.Clear();
  Run([] {
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    EXPECT_EQ(TestSupport::SaveDatabase::Number(saveData, "SELECT count(*) FROM systemdata"), 1);
    auto* options = Variable::Preference::GetInstance();
    EXPECT_EQ(options->bgmvolume, 3);
    options->bgmvolume = 6;
  });
  EXPECT_EQ(LogLinesWith("The save database " + folder.SaveFile("savedata.qzed") +
                         " lacked its options row: it was made again with the default options."),
            1u)
      << TestSupport::LogText(log);
  EXPECT_EQ(LogLinesWith("options"), 1u) << TestSupport::LogText(log);
  EXPECT_EQ(LogLinesWith("preference"), 0u) << TestSupport::LogText(log);
  Run([] { EXPECT_EQ(Variable::Preference::GetInstance()->bgmvolume, 6); });

  Edit("CREATE TRIGGER kept BEFORE UPDATE ON systemdata BEGIN SELECT RAISE(IGNORE); END");
  log.Clear();
  Run([] { Variable::Preference::GetInstance()->bgmvolume = 1; });
  EXPECT_EQ(LogLinesWith("The options were not saved"), 1u) << TestSupport::LogText(log);
  Run([] { EXPECT_EQ(Variable::Preference::GetInstance()->bgmvolume, 6); });
}

// A row of another id beside the options row (a database edited by hand): the options are
// read from and written to row 0 alone, wherever the other row stands. Row -1 comes first
// by its id in the template's table; row 1 comes first in a table rebuilt by hand without
// the key, where a read of the ids from 0 up meets it before row 0.
TEST_F(SampleGame, AnOptionsRowOfAnotherIdIsNeitherReadNorWritten) {
  const struct {
    int id;
    const char* table;
  } rows[] = {
      {-1, "INSERT INTO systemdata SELECT * FROM t"},
      {1, "CREATE TABLE o AS SELECT * FROM t; INSERT INTO o SELECT * FROM systemdata; DROP TABLE systemdata; "
          "ALTER TABLE o RENAME TO systemdata"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    std::filesystem::remove_all(folder.SaveFile(""));
    Run([] { Variable::Preference::GetInstance()->bgmvolume = 4; });
    Edit(("CREATE TEMP TABLE t AS SELECT * FROM systemdata; UPDATE t SET id = " + std::to_string(row.id) +
          ", bgmvolume = 1; " + row.table)
             .c_str());
    Run([] {
      auto* options = Variable::Preference::GetInstance();
      EXPECT_EQ(options->bgmvolume, 4);
      options->bgmvolume = 6;
    });
    Run([] { EXPECT_EQ(Variable::Preference::GetInstance()->bgmvolume, 6); });
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open(folder.SaveFile("savedata.qzed").c_str(), SQLite::Connection::kReadWrite));
    EXPECT_EQ(TestSupport::SaveDatabase::Number(
                  saved, "SELECT bgmvolume FROM systemdata WHERE id = " + std::to_string(row.id)),
              1);
    EXPECT_EQ(TestSupport::SaveDatabase::Number(saved, "SELECT count(*) FROM systemdata"), 2);
  }
}

// The options table rebuilt by hand without its column id, with its row or without: no id
// tells its rows apart, so its first row holds the options. The start says so, and a change
// made in the run is kept.
TEST_F(SampleGame, AnOptionsTableWithoutItsIdKeepsTheOptionsInItsFirstRow) {
  for (const bool emptied : {false, true}) {
    SCOPED_TRACE(emptied ? "without its row" : "with its row");
    std::filesystem::remove_all(folder.SaveFile(""));
    Run([] {
      auto* options = Variable::Preference::GetInstance();
      options->bgmvolume = 5;
      options->messagespeed = 3;
    });
    DropColumn("systemdata", "id");
    if (emptied) Edit("DELETE FROM systemdata");
    log.Clear();
    Run([&] {
      auto* options = Variable::Preference::GetInstance();
      EXPECT_EQ(options->bgmvolume, emptied ? 3 : 5);
      EXPECT_EQ(options->messagespeed, emptied ? 2 : 3);
      options->sevolume = 6;
    });
    const std::string text = TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWith("The options table systemdata lacks the column id: its first row holds the options."), 1u)
        << text;
    EXPECT_EQ(LogLinesWith(" lacked its options row: it was made again with the default options."), emptied ? 1u : 0u)
        << text;
    EXPECT_EQ(LogLinesWith("preference"), 0u) << text;
    EXPECT_EQ(LogLinesWith("not saved"), 0u) << text;
    Run([&] {
      auto* options = Variable::Preference::GetInstance();
      EXPECT_EQ(options->sevolume, 6);
      EXPECT_EQ(options->bgmvolume, emptied ? 3 : 5);
    });
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open(folder.SaveFile("savedata.qzed").c_str(), SQLite::Connection::kReadWrite));
    EXPECT_EQ(TestSupport::SaveDatabase::Number(saved, "SELECT count(*) FROM systemdata"), 1);
  }
}

// An options table with none of the options' columns cannot take its row: the line says so.
TEST_F(SampleGame, AnOptionsTableWithoutTheOptionsColumnsSaysWhyItsRowCannotBeMade) {
  Run([] {});
  for (const char* table : {"CREATE TABLE systemdata (id INTEGER PRIMARY KEY)",
                            "CREATE TABLE systemdata (id INTEGER PRIMARY KEY, version INTEGER)"}) {
    SCOPED_TRACE(table);
    Edit((std::string("DROP TABLE systemdata; ") + table).c_str());
    log.Clear();
    Run([] {});
    EXPECT_EQ(LogLinesWithAll({"The save database " + folder.SaveFile("savedata.qzed") +
                                   " lacks its options row, which cannot be made again; the options keep their "
                                   "defaults: ",
                               "systemdata has none of the options' columns"}),
              1u)
        << TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWith("unknown error"), 0u) << TestSupport::LogText(log);
  }
}

// A table that does not hold the saves went missing: it alone is made again from the
// template, and the saves, the options and the system variables stay.
TEST_F(SampleGame, ATableLostBesideWholeSavesIsMadeAgainAndTheSavesStay) {
  for (const std::string table : {"keyvalue", "systemvariable", "charactervoicedata", "alreadyreaddata", "systemdata"}) {
    SCOPED_TRACE(table);
    std::filesystem::remove_all(folder.SaveFile(""));
    FakePlayScreen screen;
    Run([&] {
      Variable::PlayData::GetInstance()->scriptFile = "start";
      ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(3, screen));
      Variable::SystemVariableManager::GetInstance()->SetValue("ED_A", 1);
    });
    Edit(("DROP TABLE " + table).c_str());
    log.Clear();
    Run([&] {
      auto* saves = IO::SaveManager::GetInstance();
      EXPECT_TRUE(saves->ValidateSlot(3, IO::DataBaseManager::GetInstance()->saveData));
      ASSERT_TRUE(saves->Load(screen, 3));
      EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "start");
      EXPECT_EQ(Variable::Preference::GetInstance()->characterVoices.size(), 3u);
      auto* system = Variable::SystemVariableManager::GetInstance();
      EXPECT_TRUE(system->Exists("TIPS_青"));
      EXPECT_EQ(system->GetValue("ED_A"), table == "systemvariable" ? 0 : 1) << "only a lost table's rows go";
      system->SetString("lastfirstname", "Hanako");
      system->SetValue("WVTED判定", 1);
      Variable::Preference::GetInstance()->bgmvolume = 6;
    });
    const std::string text = TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWith(table), 1u) << text;
    EXPECT_EQ(LogLinesWith("The save database " + folder.SaveFile("savedata.qzed") + " lacked the table " + table +
                           ": it was made again from the template, and the saves are kept."),
              1u)
        << text;
    EXPECT_EQ(LogLinesWith("moved to"), 0u) << text;
    EXPECT_EQ(LogLinesWith("not saved"), 0u) << text;
    Run([] {
      EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetString("lastfirstname"), "Hanako");
      EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetValue("WVTED判定"), 1);
      EXPECT_EQ(Variable::Preference::GetInstance()->bgmvolume, 6);
    });
    for (const auto& entry : std::filesystem::directory_iterator(folder.SaveFile("")))
      EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }
}

// A table of the saves rebuilt by hand without a column that the saves it holds can do
// without: the load never uses its values or makes them good, or no save has rows in its
// table (these saves have no stage). The start makes the column again from the template
// and says so once, naming the file; the saves stay listed and load, and saving goes on in
// the same run.
TEST_F(SampleGame, AColumnLostFromATableOfTheSavesIsMadeAgainAndSavingGoesOn) {
  const struct {
    const char* table;
    const char* column;
  } cases[] = {
      {"playdata", "reserved"},   {"playdata", "spare1"},      {"playdata", "spare2"},
      {"playdata", "spare3"},     {"playdata", "spare4"},      {"playdata", "textboxname"},
      {"objectdata", "alpha"},    {"accessorydata", "movex"},  {"animationdata", "visible"},
      {"sounddata", "loop"},      {"effectdata", "argument"},  {"objectdata", "playdata_id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    SaveTwoSlots();
    DropColumn(c.table, c.column);
    log.Clear();
    Run([&] {
      auto* saves = IO::SaveManager::GetInstance();
      auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
      EXPECT_TRUE(saves->ValidateSlot(3, saveData));
      EXPECT_TRUE(saves->ValidateSlot(5, saveData));
      FakePlayScreen screen;
      ASSERT_TRUE(saves->Load(screen, 5));
      EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "start");
      EXPECT_EQ(screen.pending, std::vector<std::string>{"wait"});
      EXPECT_TRUE(saves->Save(4, screen));
      EXPECT_TRUE(saves->Save(saves->GetQuickSaveId(), screen));
      EXPECT_TRUE(saves->Load(screen, 100));
    });
    const std::string text = TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWith("The save database " + folder.SaveFile("savedata.qzed") + " lacked the column " + c.column +
                           " of the table " + c.table +
                           ": it was made again from the template, and the saves are kept."),
              1u)
        << text;
    EXPECT_EQ(LogLinesWith("moved to"), 0u) << text;
    EXPECT_EQ(LogLinesWith("error"), 0u) << text;
    Run([] {
      auto* saves = IO::SaveManager::GetInstance();
      EXPECT_TRUE(saves->ValidateSlot(4, IO::DataBaseManager::GetInstance()->saveData));
      FakePlayScreen screen;
      EXPECT_TRUE(saves->Load(screen, 3));
      EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "start");
    });
  }
}

// A column of the key of a table holding rows (these saves have rows in playdata, none in
// objectdata) cannot be made again: the database is moved aside with a line naming the table
// and the column, a new one is made, and saving goes on. A table without rows is made again
// whole, its key with it, and the saves stay.
TEST_F(SampleGame, ASaveDatabaseLackingAKeyColumnIsMovedAsideAndSavingGoesOn) {
  for (const bool rows : {true, false}) {
    const std::string table = rows ? "playdata" : "objectdata";
    SCOPED_TRACE(table);
    SaveTwoSlots();
    DropColumn(table, "id");
    log.Clear();
    Run([&] {
      auto* saves = IO::SaveManager::GetInstance();
      EXPECT_EQ(saves->ValidateSlot(3, IO::DataBaseManager::GetInstance()->saveData), !rows);
      FakePlayScreen screen;
      EXPECT_TRUE(saves->Save(4, screen));
      EXPECT_TRUE(saves->Save(saves->GetQuickSaveId(), screen));
    });
    const std::string text = TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWithAll({"the column id of the table " + table,
                               rows ? "moved to " + folder.SaveFile("savedata.qzed.damaged-")
                                    : ": it was made again from the template, and the saves are kept."}),
              1u)
        << text;
    EXPECT_EQ(LogLinesWith("error"), 0u) << text;
  }
}

// A save database that lost a column and can be neither mended nor moved aside (its folder
// cannot be written), whether its saves need the column or not: a load of a save it holds
// is refused before the play on screen changes, with the line.
TEST_F(SampleGame, ASaveThatCannotBeReadWholeIsRefusedBeforeThePlayChanges) {
  for (const char* column : {"route", "textboxname"}) {
    SCOPED_TRACE(column);
    SaveTwoSlots();
    DropColumn("playdata", column);
    log.Clear();
    {
      TestSupport::ReadOnlyFolder readOnly(folder.SaveFile(""));
      Run([&] {
        FakePlayScreen screen;
        EXPECT_FALSE(IO::SaveManager::GetInstance()->Load(screen, 3));
        EXPECT_TRUE(screen.calls.empty());
      });
    }
    const std::string text = TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWith("save slot 004 cannot be loaded: the save database lacks the column " +
                           std::string(column) + " of the table playdata"),
              1u)
        << text;
    EXPECT_EQ(LogLinesWith("serialize error"), 0u) << text;
    EXPECT_EQ(LogLinesWith("kept"), 0u) << text;
  }
}

// Another program holds the save database in a write of its own (the sqlite3 shell in
// BEGIN EXCLUSIVE) past the start's short wait: the start keeps the database and the other
// program's journal as they are, makes nothing in their place and says so in one line. A
// save or a load while it is held fails with its line; once the other program lets go, the
// next save reaches the database, though not over a save in its slot, which no screen could
// show. The options and system variables of that run, which were never read from it, are
// not written over its own; at the next start every save, option and variable is back.
TEST_F(SampleGame, ASaveDatabaseHeldByAnotherProgramAtTheStartIsKeptAsItIs) {
  FakePlayScreen screen;
  Run([&] {
    Variable::PlayData::GetInstance()->scriptFile = "start";
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(3, screen));
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(5, screen));
    Variable::Preference::GetInstance()->bgmvolume = 5;
    Variable::SystemVariableManager::GetInstance()->SetValue("ED_A", 1);
  });
  const std::string path = folder.SaveFile("savedata.qzed");
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE; DELETE FROM playdata WHERE id = 3"));
  const std::string database = TestSupport::ReadBytes(path);
  const std::string journal = TestSupport::ReadBytes(path + "-journal");
  ASSERT_FALSE(journal.empty());
  log.Clear();
  Run([&] {
    auto* saves = IO::SaveManager::GetInstance();
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    EXPECT_TRUE(TestSupport::ReadBytes(path) == database) << "the database is kept byte for byte";
    EXPECT_TRUE(TestSupport::ReadBytes(path + "-journal") == journal) << "its journal is kept byte for byte";
    EXPECT_FALSE(saves->ValidateSlot(3, saveData));
    // As a new play empties the backlog.
    saves->DeleteSnapshots();
    Variable::PlayData::GetInstance()->scriptFile = "held";
    EXPECT_FALSE(saves->Save(4, screen));
    EXPECT_FALSE(saves->Load(screen, 5));
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_TRUE(TestSupport::ReadBytes(path) == database) << "the database is kept byte for byte";
    EXPECT_TRUE(TestSupport::ReadBytes(path + "-journal") == journal) << "its journal is kept byte for byte";

    ASSERT_TRUE(other.Execute("ROLLBACK"));
    other.Close();
    EXPECT_FALSE(saves->Save(3, screen)) << "slot 3 holds a save no screen showed";
    EXPECT_TRUE(saves->Save(4, screen));
    EXPECT_TRUE(saves->ValidateSlot(3, saveData));
    EXPECT_TRUE(saves->Load(screen, 5));
    EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "start");
    // As the save screen writes the options after a save, and the title the system variables.
    Variable::Preference::GetInstance()->bgmvolume = 1;
    EXPECT_FALSE(Variable::Preference::GetInstance()->Serialize(saveData));
    EXPECT_FALSE(Variable::SystemVariableManager::GetInstance()->Serialize(saveData));
    EXPECT_EQ(saveData.LastError(), "the save database " + path +
                                        " could not be read at the start (database is locked), so its own are kept");
  });
  const std::string text = TestSupport::LogText(log);
  EXPECT_EQ(LogLinesWith("The save database " + path +
                         " cannot be read: database is locked; it is kept as it is with " + path +
                         "-journal, nothing is made in its place, and each save or load tries it again."),
            1u)
      << text;
  EXPECT_EQ(LogLinesWith("save slot 005 was not saved: the save database " + path +
                         " cannot be read: database is locked"),
            1u)
      << text;
  EXPECT_EQ(LogLinesWith("save slot 006 cannot be loaded: the save database " + path +
                         " cannot be read: database is locked"),
            1u)
      << text;
  EXPECT_EQ(LogLinesWith("save slot 004 was not saved, and the earlier save in it is kept: the save database could "
                         "not be read until now, so no screen showed that save"),
            1u)
      << text;
  EXPECT_EQ(LogLinesWith("The options, voice switches, read marks and system variables were not saved: the save "
                         "database " +
                         path + " could not be read at the start (database is locked), so its own are kept"),
            1u)
      << text;
  EXPECT_EQ(LogLinesWith("moved to"), 0u) << text;
  EXPECT_EQ(LogLinesWith("integrity"), 0u) << text;
  // The start's line said why nothing was read from it.
  for (const char* unsaid : {"deserialize", "backup error", "delete playdata error"}) EXPECT_EQ(LogLinesWith(unsaid), 0u) << unsaid << text;
  for (const auto& entry : std::filesystem::directory_iterator(folder.SaveFile("")))
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  Run([&] {
    auto* saves = IO::SaveManager::GetInstance();
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    for (int slot : {3, 4, 5}) EXPECT_TRUE(saves->ValidateSlot(slot, saveData)) << slot;
    ASSERT_TRUE(saves->Load(screen, 3));
    EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "start");
    ASSERT_TRUE(saves->Load(screen, 4));
    EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "held");
    EXPECT_EQ(Variable::Preference::GetInstance()->bgmvolume, 5);
    EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetValue("ED_A"), 1);
  });
}

// A play on a save database that another program holds from before the start, all the
// run or until a save reaches it: its pages end and its backlog is emptied (a new play, a
// load) while the history has none of the save database's tables. The start's line named
// the lock; no other line names it again, and none shows a statement.
TEST_F(SampleGame, APlayOnAHeldSaveDatabaseSaysTheLockOnlyInTheStartsLine) {
  for (const bool heldAllTheRun : {false, true}) {
    SCOPED_TRACE(heldAllTheRun ? "held all the run" : "let go before a save");
    std::filesystem::remove_all(folder.SaveFile(""));
    Run([] {});
    const std::string path = folder.SaveFile("savedata.qzed");
    SQLite::Connection other;
    ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    TestSupport::FaultyDisk disk;
    int waits = 0;
    disk.OnLockWait([&](int) { ++waits; });
    log.Clear();
    FakePlayScreen screen;
    Run([&] {
      EXPECT_GT(waits, 0) << "the start waited on the lock";
      auto* saves = IO::SaveManager::GetInstance();
      auto* record = Scenario::HistoryManager::GetInstance();
      record->Clear();
      for (int page = 1; page <= 2; ++page) {
        record->AddEntry("あ", "", "", "start", page);
        saves->SaveHistory(screen);
      }
      record->Clear();
      if (!heldAllTheRun) {
        ASSERT_TRUE(other.Execute("ROLLBACK"));
        other.Close();
        EXPECT_TRUE(saves->Save(4, screen));
        record->AddEntry("い", "", "", "start", 3);
        EXPECT_TRUE(saves->SaveHistory(screen));
        record->Clear();
      }
    });
    other.Close();
    const std::string text = TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWith("The save database " + path + " cannot be read: database is locked; it is kept as it is"),
              1u)
        << text;
    for (const char* unsaid : {"delete playdata error", "where", "The backlog cannot return"})
      EXPECT_EQ(LogLinesWith(unsaid), 0u) << unsaid << text;
  }
}

// Another program takes the save database this start made as soon as it has its own name,
// before the run opens it again, and holds it past the wait. The file holds nothing of the
// player's, only what this run seeded: once the other program lets go and a save reaches it,
// the run writes its options, last save and system variables as a run on a free file does,
// and the next start reads them.
TEST_F(SampleGame, ASaveDatabaseTakenAsItIsNamedTakesTheRunsOptionsOnceItIsReached) {
  const std::string path = folder.SaveFile("savedata.qzed");
  ASSERT_NE(access(path.c_str(), F_OK), 0);
  TestSupport::FaultyDisk disk;
  SQLite::Connection other;
  bool taken = false;
  TakeAsItIsNamed(disk, other, taken);
  disk.OnLockWait([](int) {});
  FakePlayScreen screen;
  Run([&] {
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    ASSERT_TRUE(taken);
    EXPECT_FALSE(saveData.IsOpen()) << "the lock was met at the reopen";
    other.Close();
    Variable::PlayData::GetInstance()->scriptFile = "reached";
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(4, screen)) << saveData.LastError();
    // As the save screen writes the options after a save, and the options screen its own.
    auto* options = Variable::Preference::GetInstance();
    options->bgmvolume = 1;
    options->messagespeed = 0;
    EXPECT_TRUE(options->Serialize(saveData)) << saveData.LastError();
    Variable::SystemVariableManager::GetInstance()->SetValue("ED_A", 1);
  });
  Run([&] {
    auto* options = Variable::Preference::GetInstance();
    EXPECT_EQ(options->lastsaveid, 4);
    EXPECT_EQ(options->bgmvolume, 1);
    EXPECT_EQ(options->messagespeed, 0);
    auto* system = Variable::SystemVariableManager::GetInstance();
    EXPECT_EQ(system->GetValue("ED_A"), 1);
    EXPECT_TRUE(system->Exists("TIPS_青") && system->Exists("ev01")) << "the variables the start seeded";
    EXPECT_TRUE(IO::SaveManager::GetInstance()->ValidateSlot(4, IO::DataBaseManager::GetInstance()->saveData));
  });
  const std::string text = TestSupport::LogText(log);
  EXPECT_EQ(LogLinesWith("The save database " + path + " cannot be read: database is locked; it is kept as it is"),
            1u)
      << text;
  for (const char* unsaid : {"could not be read at the start", "not saved"})
    EXPECT_EQ(LogLinesWith(unsaid), 0u) << unsaid << "\n" << text;
}

// The save database this start made is taken as it is named and held: a save and a load
// tried meanwhile each wait for the lock once before they are refused, each with its line.
TEST_F(SampleGame, ASaveOrALoadOnASaveDatabaseTakenAsItIsNamedWaitsForTheLockOnce) {
  const std::string path = folder.SaveFile("savedata.qzed");
  TestSupport::FaultyDisk disk;
  SQLite::Connection other;
  bool taken = false;
  TakeAsItIsNamed(disk, other, taken);
  int waits = 0;
  disk.CountLockWaits(waits);
  FakePlayScreen screen;
  Run([&] {
    ASSERT_TRUE(taken);
    auto* saves = IO::SaveManager::GetInstance();
    waits = 0;
    EXPECT_FALSE(saves->Save(4, screen));
    EXPECT_EQ(waits, 1) << "the save";
    waits = 0;
    EXPECT_FALSE(saves->Load(screen, 4));
    EXPECT_EQ(waits, 1) << "the load";
    other.Close();
  });
  const std::string held = "the save database " + path + " cannot be read: database is locked";
  const std::string text = TestSupport::LogText(log);
  EXPECT_EQ(LogLinesWith("save slot 005 was not saved: " + held), 1u) << text;
  EXPECT_EQ(LogLinesWith("save slot 005 cannot be loaded: " + held), 1u) << text;
}

TEST_F(SampleGame, ScrambledFilesGiveTheSameStart) {
  folder.settingManager->system.saveDataCrypt = 1;
  folder.settingManager->system.gameDataCrypt = 1;
  Run([&] {
    EXPECT_EQ(access(folder.SaveFile("sd.dat").c_str(), F_OK), 0);
    EXPECT_TRUE(Variable::SystemVariableManager::GetInstance()->Exists("TIPS_青"));
    EXPECT_EQ(Variable::Preference::GetInstance()->characterVoices.size(), 3u);
  });
}

}  // namespace
