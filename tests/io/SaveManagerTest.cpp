/*
 * Exercises the save manager against a real save database and save folder: slot and quick saves
 * with their pictures, the quick-save ring, history snapshots, loading, slot validation, start-up
 * cleanup and saves that fail midway. The fixture hands the manager a backlog that counts drops
 * and a fake play screen that records calls and delayed commands. TakePicture writes thumbnail.qze
 * the way a captured picture would, so the next Save copies those bytes to the slot's picture.
 * Results are read back through the database, the folder listing and the log.
 */
#include "io/SaveManager.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "audio/SoundManager.h"
#include "platform/gl/ImageCodec.h"
#include "io/FakePlayScreen.h"
#include "io/FileManager.h"
#include "io/IBacklog.h"
#include "scenario/ScenarioExecutor.h"
#include "settings/SettingManager.h"
#include "support/SaveDatabase.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/VariableManager.h"

namespace {

// Counts DropPages calls so a load can be shown to clear the backlog once; added pages are
// ignored.
class CountingBacklog : public IO::IBacklog {
public:
  void AddPage(const std::string&, const std::string&, const std::string&, const std::string&, int) override {}
  void DropPages() override { ++drops; }
  int drops = 0;
};

class SaveManagerTest : public testing::Test {
protected:
  // The day flag is named and registered before any save so saved plays carry a value for it.
  SaveManagerTest() {
    saves.folder.settingManager->system.dayFlagName = "日付";
    variables.Add("日付");
    // All members are built before the body runs, so taking backlog's address here is valid though
    // it is declared after manager.
    manager.backlog = &backlog;
  }

  SQLite::Connection& SaveData() { return saves.databases.saveData; }
  SQLite::Connection& History() { return saves.databases.history; }
  std::string SaveFile(const std::string& name) { return saves.folder.SaveFile(name); }
  bool Exists(const std::string& name) { return access(SaveFile(name).c_str(), F_OK) == 0; }
  // What TakeThumbnail would have left.
  void TakePicture(const std::string& bytes) { std::ofstream(SaveFile("thumbnail.qze"), std::ios::binary) << bytes; }
  int Number(SQLite::Connection& db, const std::string& sql) { return TestSupport::SaveDatabase::Number(db, sql); }

  // Lists the save folder without dot entries, so a test can show that no temporary or stray file
  // remains.
  std::set<std::string> SaveFolderFiles() {
    std::set<std::string> names;
    std::string folder = SaveFile("");
    if (DIR* entries = opendir(folder.c_str())) {
      while (dirent* entry = readdir(entries))
        if (entry->d_name[0] != '.') names.insert(entry->d_name);
      closedir(entries);
    }
    return names;
  }

  TestSupport::SaveDatabase saves;
  Variable::Preference preference;
  Variable::PlayData playData;
  Variable::VariableManager variables;
  Audio::SoundManager sound;
  IO::SaveManager manager;
  CountingBacklog backlog;
  FakePlayScreen screen;
};

// Names are the id in lowercase hex padded to at least two digits: 12 becomes 0c, 100 becomes 64,
// and 500 needs three digits, 1f4.
TEST_F(SaveManagerTest, SlotPicturesAreNamedByTheIdInHexadecimal) {
  const std::pair<int, const char*> names[] = {{5, "05.qzei"}, {12, "0c.qzei"}, {99, "63.qzei"},
                                               {100, "64.qzei"}, {255, "ff.qzei"}, {500, "1f4.qzei"}};
  const std::string folder = saves.folder.fileManager->GetPath(IO::Save);
  for (const auto& [id, name] : names) EXPECT_EQ(manager.GetThumbnailPath(id), folder + name) << id;
}

// A slot save records its id as lastsaveid but leaves lastquicksaveid at 0 and historyCounter at
// its starting 500.
TEST_F(SaveManagerTest, SavingASlotKeepsTheLastPictureTakenAndTheSlotNumber) {
  TakePicture("picture one");
  ASSERT_TRUE(manager.Save(5, screen));
  EXPECT_EQ(preference.lastsaveid, 5);
  EXPECT_EQ(TestSupport::ReadBytes(SaveFile("05.qzei")), "picture one");
  TakePicture("picture two");
  ASSERT_TRUE(manager.Save(12, screen));
  EXPECT_EQ(preference.lastsaveid, 12);
  EXPECT_EQ(TestSupport::ReadBytes(SaveFile("0c.qzei")), "picture two");
  EXPECT_EQ(TestSupport::ReadBytes(SaveFile("05.qzei")), "picture one");
  EXPECT_EQ(Number(SaveData(), "SELECT count(*) FROM playdata WHERE id IN (5, 12)"), 2);
  EXPECT_EQ(preference.lastquicksaveid, 0);
  EXPECT_EQ(manager.historyCounter, 500);
  EXPECT_FALSE(SaveData().InTransaction());
}

TEST_F(SaveManagerTest, ASaveWithoutAPictureTakenLeavesTheSlotWithoutOne) {
  TakePicture("earlier");
  ASSERT_TRUE(manager.Save(3, screen));
  // Removing the taken picture before the second save means that save has none to copy.
  ASSERT_EQ(unlink(SaveFile("thumbnail.qze").c_str()), 0);
  ASSERT_TRUE(manager.Save(3, screen));
  EXPECT_FALSE(Exists("03.qzei")) << "the earlier save's picture does not stay with the new save";
  // The slot still validates because its row exists; a missing picture does not make it invalid.
  EXPECT_TRUE(manager.ValidateSlot(3, SaveData()));
}

// Taking a picture that fails (here, an empty capture) leaves no picture
// for the next save, never the earlier moment's.
TEST_F(SaveManagerTest, ASaveAfterAPictureThatFailedGetsNoPictureRatherThanAnEarlierOne) {
  TakePicture("earlier");
  ASSERT_TRUE(manager.Save(3, screen));
  // An empty image is a failed capture; the picture taken for slot 3 must not carry over to slot
  // 4.
  manager.TakeThumbnail(Platform::Image{});
  ASSERT_TRUE(manager.Save(4, screen));
  EXPECT_FALSE(Exists("04.qzei")) << "the slot shows the picture of an earlier save";
  EXPECT_EQ(TestSupport::ReadBytes(SaveFile("03.qzei")), "earlier");
}

TEST_F(SaveManagerTest, SavingAnIdAgainReplacesEveryRowOfTheFirstSave) {
  screen.pending = {"wait", "wait2"};
  ASSERT_TRUE(manager.Save(8, screen));
  // Saving twice with two delayed commands leaves two waitingcommand rows, not four, and one
  // playdata row.
  ASSERT_TRUE(manager.Save(8, screen));
  EXPECT_EQ(Number(SaveData(), "SELECT count(*) FROM waitingcommand WHERE playdata_id = 8"), 2);
  EXPECT_EQ(Number(SaveData(), "SELECT count(*) FROM playdata WHERE id = 8"), 1);
  EXPECT_EQ(Number(SaveData(), "SELECT count(*) FROM playvariable WHERE playdata_id = 8"),
            static_cast<int>(variables.variables.size()));
}

TEST_F(SaveManagerTest, QuickSavesGoRoundTheRingFrom100To200) {
  // Each stored value maps to the id to write next: 0 starts at 100, and values inside 100..200
  // are used as they are.
  const std::pair<int, int> stored[] = {{0, 100}, {100, 100}, {150, 150}, {200, 200}};
  for (const auto& [value, next] : stored) {
    preference.lastquicksaveid = value;
    EXPECT_EQ(manager.GetQuickSaveId(), next) << value;
  }
  EXPECT_EQ(saves.Log(), "");

  TakePicture("quick");
  preference.lastquicksaveid = 199;
  std::vector<int> written, storedAfter;
  for (int i = 0; i < 3; ++i) {
    written.push_back(manager.GetQuickSaveId());
    ASSERT_TRUE(manager.Save(written.back(), screen));
    storedAfter.push_back(preference.lastquicksaveid);
  }
  // Starting from 199 the writes are 199 and 200, and then the ring wraps to 100.
  EXPECT_EQ(written, (std::vector<int>{199, 200, 100}));
  // The id stored after each save, the one after 200 too, is the next of the ring as it is.
  EXPECT_EQ(storedAfter, (std::vector<int>{200, 100, 101}));
  EXPECT_EQ(saves.Log(), "") << "no stored id needed mending";
  EXPECT_EQ(preference.lastsaveid, 0) << "quick saves leave the slot number alone";
  // Hex names of the three written ids: c7 is 199, c8 is 200, 64 is 100.
  for (const char* name : {"c7.qzei", "c8.qzei", "64.qzei"}) EXPECT_TRUE(Exists(name)) << name;
}

TEST_F(SaveManagerTest, AStoredQuickSaveIdOutsideTheRingStartsItAgainAt100) {
  // Each of these lies outside 100..200, so each restarts the ring at 100; the log must name 57 as
  // not a quick save id.
  for (int value : {57, 99, 201, 500, -3}) {
    preference.lastquicksaveid = value;
    EXPECT_EQ(manager.GetQuickSaveId(), 100) << value;
  }
  EXPECT_NE(saves.Log().find("lastquicksaveid 57 is not a quick save id"), std::string::npos);
  preference.lastquicksaveid = 57;
  ASSERT_TRUE(manager.Save(manager.GetQuickSaveId(), screen));
  // Writing at the mended id 100 leaves slot 57 without a row.
  EXPECT_FALSE(manager.serializer.Exists(SaveData(), 57)) << "a player's slot is never overwritten";
  EXPECT_TRUE(manager.serializer.Exists(SaveData(), 100));
}

// History snapshots number from 500 and the counter holds the next id, so two saves leave it at
// 502; they go to the history database and get no picture.
TEST_F(SaveManagerTest, SnapshotsGoIntoTheHistoryDatabaseUnderTheCounter) {
  ASSERT_TRUE(manager.SaveHistory(screen));
  EXPECT_EQ(manager.historyCounter, 501);
  ASSERT_TRUE(manager.SaveHistory(screen));
  EXPECT_EQ(manager.historyCounter, 502);
  EXPECT_EQ(Number(History(), "SELECT count(*) FROM playdata WHERE id IN (500, 501)"), 2);
  EXPECT_EQ(Number(SaveData(), "SELECT count(*) FROM playdata"), 0);
  EXPECT_FALSE(Exists("1f4.qzei"));

  // Reset to 0, the counter starts again at 500: the next snapshot overwrites id 500, so the count
  // of ids from 500 stays 2 and the counter ends at 501.
  manager.historyCounter = 0;
  ASSERT_TRUE(manager.SaveHistory(screen));
  EXPECT_EQ(manager.historyCounter, 501);
  EXPECT_EQ(Number(History(), "SELECT count(*) FROM playdata WHERE id >= 500"), 2);
}

// Page after page that cannot be kept for one cause says it once; a page kept again ends that,
// and the cause coming back is said again.
TEST_F(SaveManagerTest, ThePagesTheBacklogCannotKeepSayTheirCauseOnceUntilAPageIsKept) {
  // The trigger makes every insert into the history playdata table abort with a known message.
  const auto refuse = [&] {
    ASSERT_TRUE(History().Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON playdata BEGIN SELECT RAISE(ABORT, 'no room for the page'); END;"));
  };
  // Counts log lines that carry both the backlog warning and the trigger's cause.
  const auto timesSaid = [&] {
    const std::vector<std::string> lines = saves.log.Lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("The backlog cannot return to this page, which could not be kept") != std::string::npos &&
             line.find("no room for the page") != std::string::npos;
    });
  };
  saves.log.Clear();
  ASSERT_NO_FATAL_FAILURE(refuse());
  EXPECT_FALSE(manager.SaveHistory(screen));
  EXPECT_FALSE(manager.SaveHistory(screen));
  // Two refused pages in a row give one line.
  EXPECT_EQ(timesSaid(), 1) << saves.Log();

  ASSERT_TRUE(History().Execute("DROP TRIGGER refuse"));
  EXPECT_TRUE(manager.SaveHistory(screen));
  ASSERT_NO_FATAL_FAILURE(refuse());
  // After a kept page the same cause counts as new and is logged once more.
  EXPECT_FALSE(manager.SaveHistory(screen));
  EXPECT_FALSE(manager.SaveHistory(screen));
  EXPECT_EQ(timesSaid(), 2) << "the cause come back after a page was kept was not said again\n" << saves.Log();
}

TEST_F(SaveManagerTest, LoadingRestoresThePlayInItsOrderAndStartsAnEmptyBacklog) {
  playData.scriptFile = "第二話";
  playData.scriptLine = 30;
  variables.SetValue("日付", 4);
  screen.pending = {"wait", "wait2"};
  screen.textBox = "mobilephone";
  ASSERT_TRUE(manager.Save(7, screen));
  ASSERT_TRUE(manager.SaveHistory(screen));
  ASSERT_TRUE(manager.SaveHistory(screen));

  playData.scriptLine = 99;
  variables.SetValue("日付", 0);
  screen.pending.clear();
  // Loading resets the conductor, clears the stage, restores delayed commands and resumes, in that
  // order; it also drops the backlog once and rewinds history to 500, leaving no rows from 500 up.
  ASSERT_TRUE(manager.Load(screen, 7));
  EXPECT_EQ(screen.calls,
            (std::vector<std::string>{"ResetConductor", "ClearStage", "LoadPending", "ResumeAfterLoad"}));
  EXPECT_EQ(screen.pending, (std::vector<std::string>{"wait", "wait2"}));
  EXPECT_EQ(playData.scriptFile, "第二話");
  EXPECT_EQ(playData.scriptLine, 30);
  // The text box name comes back as the textboxname string value of the play data.
  EXPECT_EQ(playData.stringValues["textboxname"], "mobilephone");
  EXPECT_EQ(variables.GetValue("日付"), 4);
  EXPECT_EQ(backlog.drops, 1);
  EXPECT_EQ(manager.historyCounter, 500);
  EXPECT_EQ(Number(History(), "SELECT count(*) FROM playdata WHERE id >= 500"), 0);
}

TEST_F(SaveManagerTest, TheExecutorsDelayedElementsComeBackWithTheSlot) {
  // Two sound elements are queued with a delay of 500; the load must bring them back in queue
  // order with their delay.
  Scenario::ScenarioExecutor executor(nullptr);
  for (const char* file : {"step", "door"}) {
    auto element = std::make_unique<Scenario::Element>();
    element->name = "se";
    element->AddAttribute("file", file);
    executor.AddPending(std::move(element), 500);
  }
  screen.executor = &executor;
  ASSERT_TRUE(manager.Save(4, screen));
  executor.ClearPending();
  ASSERT_TRUE(manager.Load(screen, 4));
  ASSERT_EQ(executor.pending.size(), 2u);
  EXPECT_EQ(executor.pending.front()->element->GetAttribute("file"), "step");
  EXPECT_EQ(executor.pending.back()->element->GetAttribute("file"), "door");
  EXPECT_EQ(executor.pending.back()->delay, 500);
}

TEST_F(SaveManagerTest, ValidatingASlotKeepsAPlayWhosePictureIsLostAndRemovesAPictureWithoutAPlay) {
  struct Case {
    int id;
    bool row;
    bool picture;
    bool exists;
    bool pictureAfter;
  };
  // Fields: id, whether a playdata row and a picture exist beforehand, the expected result, and
  // whether the picture remains. A picture without a row is removed for slot 4 but kept for quick
  // save 100.
  const Case cases[] = {
      {3, true, false, true, false},    {4, false, true, false, false}, {6, true, true, true, true},
      {100, false, true, false, true},  {101, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.row) {
      ASSERT_TRUE(playData.Save(SaveData(), c.id, ""));
    }
    // The picture's file name alone, with the save folder prefix cut off.
    const std::string picture = manager.GetThumbnailPath(c.id).substr(SaveFile("").size());
    if (c.picture) std::ofstream(SaveFile(picture)) << "picture";
    EXPECT_EQ(manager.ValidateSlot(c.id, SaveData()), c.exists);
    EXPECT_EQ(Exists(picture), c.pictureAfter);
    EXPECT_EQ(manager.serializer.Exists(SaveData(), c.id), c.row);
  }
}

TEST_F(SaveManagerTest, PicturesLeftHalfWrittenAreRemovedWhenTheManagerStarts) {
  // The two names removed are a picture name followed by a six-character suffix; notes.txt.abcdef
  // has another base and 0a.qzei.tmp a three-character suffix, and both stay.
  for (const char* name : {"05.qzei.Ab12Cd", "thumbnail.qze.x1y2z3", "05.qzei", "notes.txt.abcdef", "0a.qzei.tmp"})
    std::ofstream(SaveFile(name)) << "x";
  // Constructing a manager runs the start-up cleanup of the save folder.
  IO::SaveManager restarted;
  const std::set<std::string> kept = SaveFolderFiles();
  for (const char* name : {"05.qzei", "notes.txt.abcdef", "0a.qzei.tmp", "savedata.qzed"})
    EXPECT_EQ(kept.count(name), 1u) << name;
  EXPECT_EQ(kept.count("05.qzei.Ab12Cd"), 0u);
  EXPECT_EQ(kept.count("thumbnail.qze.x1y2z3"), 0u);
}

// A failure injected into one writer of a slot save, undone by `restore`.
struct Injection {
  const char* name;
  std::function<void(SQLite::Connection&, FakePlayScreen&)> inject;
  // SQL run after the failed save to undo inject; it is empty when the injection only sets a
  // screen flag.
  const char* restore;
};

TEST_F(SaveManagerTest, ASaveThatFailsHalfWayKeepsTheEarlierSaveOfTheSlotWhole) {
  const Injection injections[] = {
      {"delayed commands", [](auto&, FakePlayScreen& s) { s.failPending = true; }, ""},
      {"play data",
       [](SQLite::Connection& db, auto&) {
         db.Execute("CREATE TRIGGER refuse BEFORE INSERT ON playdata BEGIN SELECT RAISE(ABORT, 'full'); END;");
       },
       "DROP TRIGGER refuse"},
      {"play variables",
       [](SQLite::Connection& db, auto&) {
         db.Execute("CREATE TRIGGER refuse BEFORE INSERT ON playvariable BEGIN SELECT RAISE(ABORT, 'full'); END;");
       },
       "DROP TRIGGER refuse"},
      {"old rows",
       [](SQLite::Connection& db, auto&) {
         // An extra effectdata row for id 9 gives the delete of the old rows something for the
         // trigger to refuse.
         db.Execute("INSERT INTO effectdata (playdata_id, classname) VALUES (9, 'kept');"
                    "CREATE TRIGGER refuse BEFORE DELETE ON effectdata BEGIN SELECT RAISE(ABORT, 'full'); END;");
       },
       "DROP TRIGGER refuse"},
      {"read-only database", [](SQLite::Connection& db, auto&) { db.Execute("PRAGMA query_only = 1"); },
       "PRAGMA query_only = 0"},
  };
  for (const Injection& injection : injections) {
    SCOPED_TRACE(injection.name);
    saves.log.Clear();
    screen.failPending = false;
    screen.pending = {"earlier"};
    playData.scriptLine = 10;
    variables.SetValue("日付", 1);
    TakePicture("earlier picture");
    ASSERT_TRUE(manager.Save(9, screen));
    // Set after the good save so a failed save can be shown not to touch lastsaveid.
    preference.lastsaveid = 2;

    injection.inject(SaveData(), screen);
    screen.pending = {"later", "later2"};
    playData.scriptLine = 20;
    variables.SetValue("日付", 2);
    TakePicture("later picture");
    EXPECT_FALSE(manager.Save(9, screen));
    SaveData().Execute(injection.restore);
    EXPECT_FALSE(SaveData().InTransaction());

    // Id 9 appears in the message as save slot 010.
    EXPECT_NE(saves.Log().find("save slot 010 was not saved, and the earlier save in it is kept"), std::string::npos);
    EXPECT_EQ(preference.lastsaveid, 2);
    EXPECT_EQ(TestSupport::ReadBytes(SaveFile("09.qzei")), "earlier picture");
    // Only these three files remain: the later picture left no temporary file and did not replace
    // 09.qzei.
    EXPECT_EQ(SaveFolderFiles(), (std::set<std::string>{"09.qzei", "savedata.qzed", "thumbnail.qze"}));
    EXPECT_TRUE(manager.ValidateSlot(9, SaveData()));
    ASSERT_TRUE(manager.Load(screen, 9));
    EXPECT_EQ(playData.scriptLine, 10);
    EXPECT_EQ(variables.GetValue("日付"), 1);
    EXPECT_EQ(screen.pending, (std::vector<std::string>{"earlier"}));
  }
}

}  // namespace
