#include "io/DataBaseManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "harness/ToolRunner.h"
#include "platform/system/LogOutput.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"
#include "support/GameFolder.h"

namespace {

std::string Inverted(std::string bytes) {
  for (char& c : bytes) c = static_cast<char>(~static_cast<unsigned char>(c));
  return bytes;
}

int CountRows(SQLite::Connection& db, const char* sql) {
  auto statement = db.Prepare(sql);
  int n = -1;
  if (statement && statement->Step()) statement->GetInt(0, n);
  return n;
}

class DataBaseManagerTest : public testing::Test {
protected:
  Setting::SystemSetting& System() { return folder.settingManager->system; }
  std::vector<std::string> SaveFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.SaveFile("")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A save database made anew from the template, in an empty save folder, holding a save in
  // slot 3, then edited by `edit`.
  void SaveDatabaseWithASave(const char* edit = nullptr) {
    std::filesystem::remove_all(folder.SaveFile(""));
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    ASSERT_TRUE(manager.CompleteSaveData());
    ASSERT_TRUE(manager.saveData.Execute("INSERT INTO playdata (id, scriptfile) VALUES (3, 'start')"));
    if (edit) {
      ASSERT_TRUE(manager.saveData.Execute(edit));
    }
  }

  TestSupport::GameFolder folder;
};

TEST_F(DataBaseManagerTest, FirstStartCopiesTheScrambledTemplateAsAPlainDatabaseOnce) {
  System().saveDataCrypt = 1;
  ASSERT_TRUE(folder.WriteSaveTemplate("sd.dat", true));
  std::string saved = folder.SaveFile("sd.dat");
  {
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 1);
    ASSERT_TRUE(manager.CompleteSaveData());
  }
  std::string copy = TestSupport::ReadBytes(saved);
  EXPECT_EQ(copy.compare(0, 15, "SQLite format 3"), 0);
  EXPECT_EQ(copy, Inverted(TestSupport::ReadBytes(folder.ExecutableFile("sd.dat"))));

  {
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    ASSERT_TRUE(manager.saveData.Execute("UPDATE systemdata SET lastsaveid = 42"));
  }
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_EQ(CountRows(manager.saveData, "SELECT lastsaveid FROM systemdata"), 42) << "the second start copied again";
}

TEST_F(DataBaseManagerTest, AnExistingPlainSaveDatabaseIsNeverOverwritten) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  {
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    ASSERT_TRUE(manager.CompleteSaveData());
    ASSERT_TRUE(manager.saveData.Execute("DELETE FROM systemdata"));
  }
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 0);
}

// A start that ends between the copy of the template and the seeding leaves only a copy
// in progress, which the next start removes before it makes the database again.
TEST_F(DataBaseManagerTest, AStartEndingBeforeTheSeedingMakesTheSaveDatabaseAgain) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IO::DataBaseManager dying;
    dying.OpenSaveData();
    _exit(dying.IsNewSaveData() && dying.saveData.IsOpen() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> left = SaveFolderNames();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind("savedata.qzed.", 0), 0u) << left[0];

  {
    testing::internal::CaptureStderr();
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Removed an unfinished copy"), std::string::npos);
    EXPECT_TRUE(manager.IsNewSaveData());
    EXPECT_EQ(SaveFolderNames().size(), 1u) << "the stale copy stays";
    ASSERT_TRUE(manager.CompleteSaveData());
    EXPECT_FALSE(manager.IsNewSaveData());
    EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 1);
  }
  EXPECT_EQ(SaveFolderNames(), std::vector<std::string>{"savedata.qzed"});
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_FALSE(manager.IsNewSaveData());
}

// Seeding that fails leaves nothing under the database's own name.
TEST_F(DataBaseManagerTest, ASaveDatabaseNeverCompletedIsRemovedAtTheEnd) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  {
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    EXPECT_TRUE(manager.IsNewSaveData());
  }
  EXPECT_TRUE(SaveFolderNames().empty());
}

// A save database that cannot be used is kept under a new name and made anew; a usable
// one is never touched.
TEST_F(DataBaseManagerTest, DamagedSaveDatabasesAreMovedAsideAndMadeAnew) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const std::string good = TestSupport::ReadBytes(folder.ExecutableFile("savedata.qzed"));
  const std::string lacking = folder.Root() + "/lacking.qzed";
  {
    SQLite::Connection connection;
    ASSERT_TRUE(connection.Open(lacking.c_str()));
    ASSERT_TRUE(connection.Execute("CREATE TABLE systemdata (id INTEGER)"));
  }
  // A save without its stage is not a whole save.
  const std::string lackingStage = folder.Root() + "/lacking-stage.qzed";
  TestSupport::WriteBytes(lackingStage, good);
  {
    SQLite::Connection connection;
    ASSERT_TRUE(connection.Open(lackingStage.c_str()));
    ASSERT_TRUE(connection.Execute("DROP TABLE objectdata"));
  }
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;  // empty for a database that is kept
  } cases[] = {
      {"empty", "", "it is empty"},
      {"garbage", std::string(5000, 'x'), "it fails the integrity check"},
      {"truncated", good.substr(0, good.size() / 2), "it fails the integrity check"},
      {"lacking a table", TestSupport::ReadBytes(lacking), "it lacks the table"},
      {"lacking a table of the saves", TestSupport::ReadBytes(lackingStage), "it lacks the table objectdata"},
      {"whole", good, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder.SaveFile(""));
    TestSupport::WriteBytes(folder.SaveFile("savedata.qzed"), c.bytes);
    testing::internal::CaptureStderr();
    {
      IO::DataBaseManager manager;
      manager.OpenSaveData();
      EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 1) << c.what;
      EXPECT_EQ(manager.IsNewSaveData(), c.problem[0] != '\0') << c.what;
      manager.CompleteSaveData();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    std::vector<std::string> names = SaveFolderNames();
    if (c.problem[0] == '\0') {
      EXPECT_EQ(names, std::vector<std::string>{"savedata.qzed"}) << c.what;
      continue;
    }
    ASSERT_EQ(names.size(), 2u) << c.what;
    const std::string& aside = names[1];
    EXPECT_EQ(aside.rfind("savedata.qzed.damaged-", 0), 0u) << aside;
    EXPECT_EQ(TestSupport::ReadBytes(folder.SaveFile(aside)), c.bytes) << c.what;
    EXPECT_NE(log.find(c.problem), std::string::npos) << c.what << ": " << log;
    EXPECT_NE(log.find("moved to " + folder.SaveFile(aside)), std::string::npos) << log;
  }
}

// A program ended in the middle of a save leaves a journal; the next start rolls the save
// back and keeps the database.
TEST_F(DataBaseManagerTest, ASaveCutShortIsRolledBackNotMovedAside) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  {
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    ASSERT_TRUE(manager.CompleteSaveData());
    ASSERT_TRUE(manager.saveData.Execute("UPDATE systemdata SET lastsaveid = 7"));
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SQLite::Connection connection;
    const bool written = connection.Open(folder.SaveFile("savedata.qzed").c_str()) &&
                         connection.Execute("PRAGMA cache_size = 1") && connection.Begin() &&
                         connection.Execute("UPDATE systemdata SET lastsaveid = 42") &&
                         connection.Execute("INSERT INTO playvariable VALUES (1, zeroblob(20000), 1)");
    _exit(written ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(std::filesystem::exists(folder.SaveFile("savedata.qzed-journal")));

  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_FALSE(manager.IsNewSaveData());
  EXPECT_EQ(CountRows(manager.saveData, "SELECT lastsaveid FROM systemdata"), 7);
  EXPECT_EQ(SaveFolderNames(), (std::vector<std::string>{"savedata.qzed"}));
}

// SQLite's files beside a save database that is gone, of either name, belong to no
// database: each is set aside with a line before a database is made, never rolled into it.
// Those beside a database that is there stay with it.
TEST_F(DataBaseManagerTest, SQLitesFilesWhoseSaveDatabaseIsGoneAreSetAsideBeforeOneIsMade) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const struct {
    const char* what;
    std::vector<std::string> setAside, kept;
  } cases[] = {
      {"each companion", {"savedata.qzed-journal", "savedata.qzed-wal", "savedata.qzed-shm", "sd.dat-wal"}, {}},
      {"the other name's database is there", {"savedata.qzed-journal"}, {"sd.dat", "sd.dat-journal"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder.SaveFile(""));
    std::filesystem::create_directories(folder.SaveFile(""));
    for (const auto* names : {&c.setAside, &c.kept})
      for (const std::string& name : *names) TestSupport::WriteBytes(folder.SaveFile(name), "bytes of " + name);
    Platform::LogRecorder log;
    {
      IO::DataBaseManager manager;
      manager.OpenSaveData();
      ASSERT_TRUE(manager.CompleteSaveData());
      EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 1);
      EXPECT_FALSE(manager.SaveDataWriteCutShort());
    }
    const std::vector<std::string> lines = log.Lines();
    for (const std::string& name : c.setAside) {
      EXPECT_FALSE(std::filesystem::exists(folder.SaveFile(name))) << name;
      const std::vector<std::string> names = SaveFolderNames();
      const auto aside = std::find_if(names.begin(), names.end(),
                                      [&](const std::string& n) { return n.rfind(name + ".damaged-", 0) == 0; });
      ASSERT_NE(aside, names.end()) << name;
      EXPECT_EQ(TestSupport::ReadBytes(folder.SaveFile(*aside)), "bytes of " + name);
      const std::string said = "The file " + folder.SaveFile(name) + " belongs to no save database";
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& line) {
                                return line.find(said) != std::string::npos &&
                                       line.find("moved to " + folder.SaveFile(*aside)) != std::string::npos;
                              }),
                1)
          << name;
    }
    for (const std::string& name : c.kept)
      EXPECT_EQ(TestSupport::ReadBytes(folder.SaveFile(name)), "bytes of " + name) << name;
    EXPECT_EQ(lines.size(), c.setAside.size());
  }
}

// A journal beside the save database that SQLite cannot open (here a folder) keeps the
// database from being read: the database and the journal are kept as they are, nothing is
// made in their place, and one line names both and the cause; the start after the journal
// is gone opens the database as it was.
TEST_F(DataBaseManagerTest, ASaveDatabaseWhoseJournalCannotBeOpenedIsKeptAsItIs) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  {
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    ASSERT_TRUE(manager.CompleteSaveData());
    ASSERT_TRUE(manager.saveData.Execute("UPDATE systemdata SET lastsaveid = 7"));
  }
  const std::string path = folder.SaveFile("savedata.qzed");
  const std::string bytes = TestSupport::ReadBytes(path);
  ASSERT_TRUE(std::filesystem::create_directory(path + "-journal"));
  TestSupport::WriteBytes(path + "-journal/inside", "kept");
  {
    Platform::LogRecorder log;
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    EXPECT_FALSE(manager.saveData.IsOpen());
    EXPECT_FALSE(manager.IsNewSaveData());
    EXPECT_FALSE(manager.EnsureSaveData());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "The save database " + path + " cannot be read: disk I/O error; it is kept as it is with " +
                            path + "-journal, nothing is made in its place, and each save or load tries it again.");
  }
  EXPECT_EQ(SaveFolderNames(), (std::vector<std::string>{"savedata.qzed", "savedata.qzed-journal"}));
  EXPECT_TRUE(TestSupport::ReadBytes(path) == bytes) << "the database is kept byte for byte";
  EXPECT_EQ(TestSupport::ReadBytes(path + "-journal/inside"), "kept");

  std::filesystem::remove_all(path + "-journal");
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_FALSE(manager.IsNewSaveData());
  EXPECT_EQ(CountRows(manager.saveData, "SELECT lastsaveid FROM systemdata"), 7);
}

// A file of SQLite's without its database that is a link to nothing or a folder is no
// one's as well: it is set aside (the link itself, not what it names), with its line, and
// the database made anew writes its own journal.
TEST_F(DataBaseManagerTest, AnOrphanThatIsADanglingLinkOrAFolderIsSetAsideToo) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const std::string nowhere = folder.Root() + "/nowhere/journal";
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link to nothing" : "a folder");
    std::filesystem::remove_all(folder.SaveFile(""));
    std::filesystem::create_directories(folder.SaveFile(""));
    const std::string journal = folder.SaveFile("savedata.qzed-journal");
    if (link) {
      std::filesystem::create_directory_symlink(nowhere, journal);
    } else {
      std::filesystem::create_directory(journal);
      TestSupport::WriteBytes(journal + "/inside", "kept");
    }
    Platform::LogRecorder log;
    {
      IO::DataBaseManager manager;
      manager.OpenSaveData();
      ASSERT_TRUE(manager.CompleteSaveData());
      EXPECT_TRUE(manager.saveData.Execute("UPDATE systemdata SET lastsaveid = 3")) << manager.saveData.ErrorMessage();
      EXPECT_EQ(CountRows(manager.saveData, "SELECT lastsaveid FROM systemdata"), 3);
    }
    const std::vector<std::string> names = SaveFolderNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "savedata.qzed");
    EXPECT_EQ(names[1].rfind("savedata.qzed-journal.damaged-", 0), 0u) << names[1];
    const std::string aside = folder.SaveFile(names[1]);
    if (link) {
      EXPECT_EQ(std::filesystem::read_symlink(aside).string(), nowhere);
    } else {
      EXPECT_EQ(TestSupport::ReadBytes(aside + "/inside"), "kept");
    }
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "The file " + journal + " belongs to no save database, as " + folder.SaveFile("savedata.qzed") +
                            " is gone: it was moved to " + aside + ", so that no save database made anew takes it in.");
  }
}

// An orphan that can be neither moved aside nor removed (here another user's, in a folder
// where only a file's owner takes it away) would be taken in by a database made under its
// name: none is made in that run, the line says so, and saves say why they are not made.
// The start after it is gone makes the database.
TEST_F(DataBaseManagerTest, AnOrphanThatCanBeNeitherMovedNorRemovedKeepsADatabaseFromBeingMade) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const std::string journal = folder.SaveFile("savedata.qzed-journal");
  TestSupport::WriteBytes(journal, "bytes of the journal");
  {
    TestSupport::OthersStickyFolder others(folder.SaveFile(""));
    if (!others.Taken()) GTEST_SKIP() << "needs root, to give the journal to another user";
    Platform::LogRecorder log;
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    EXPECT_FALSE(manager.saveData.IsOpen());
    EXPECT_FALSE(manager.IsNewSaveData());
    EXPECT_FALSE(manager.EnsureSaveData()) << "nor made by a save";
    EXPECT_EQ(manager.SaveDataFailure(),
              "the file " + journal + ", which belongs to no save database, can be neither moved aside nor removed");
    EXPECT_EQ(SaveFolderNames(), std::vector<std::string>{"savedata.qzed-journal"});
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "The file " + journal + " belongs to no save database, as " +
                             folder.SaveFile("savedata.qzed") +
                             " is gone: it can be neither moved aside nor removed (Operation not permitted), so no "
                             "save database is made under its name in this run."),
              1)
        << testing::PrintToString(lines);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("tried again") != std::string::npos; }),
              0)
        << testing::PrintToString(lines);
  }
  EXPECT_EQ(TestSupport::ReadBytes(journal), "bytes of the journal");
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  ASSERT_TRUE(manager.CompleteSaveData());
  EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 1);
}

// Another program takes the save database (the sqlite3 shell's BEGIN EXCLUSIVE) as one of
// the reads of the start or of a retry begins: the check's, or the open's once the check is
// done. A retry is the first save after the start kept the database, held from before it.
// A lock that passes within the wait (300 ms of it, or 50) is waited on. One held past it
// leaves the database kept as it is, with the start's one line, and each save tries it
// again: the first after the lock is gone reaches it and writes. Nothing is moved aside or
// made in its place, and no other line is said.
TEST_F(DataBaseManagerTest, ALockAtAnyReadOfTheStartOrOfARetryIsWaitedOnOrKeepsTheDatabase) {
  constexpr int kPastTheWait = 0;
  const struct {
    const char* what;
    bool retry;  // the start is held from before it; the lock is taken in the first save's retry
    int open;    // the open of the save database at which the lock is taken, from the start's first
    int heldMs;  // of the wait on it, or kPastTheWait: until the test lets go
  } cases[] = {
      {"the start's check, for 300 ms", false, 1, 300}, {"the start's open, for 50 ms", false, 2, 50},
      {"the start's check, past the wait", false, 1, kPastTheWait},
      {"the start's open, past the wait", false, 2, kPastTheWait},
      {"a retry's check, past the wait", true, 2, kPastTheWait}, {"a retry's open, for 50 ms", true, 3, 50},
      {"a retry's open, past the wait", true, 3, kPastTheWait},
  };
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const std::string path = folder.SaveFile("savedata.qzed");
  const std::string kept = "The save database " + path +
                           " cannot be read: database is locked; it is kept as it is, nothing is made in its place, "
                           "and each save or load tries it again.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveDatabaseWithASave();
    TestSupport::FaultyDisk disk;
    SQLite::Connection before, other;
    if (c.retry) {
      ASSERT_TRUE(before.Open(path.c_str(), SQLite::Connection::kReadWrite));
      ASSERT_TRUE(before.Execute("BEGIN EXCLUSIVE"));
    }
    int opens = 0, waited = 0;
    disk.OnOpen([&](const std::string& name) {
      if (name != path || ++opens != c.open) return;
      ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
      ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    });
    disk.OnLockWait([&](int milliseconds) {
      if (!other.IsOpen() || c.heldMs == kPastTheWait) return;
      waited += milliseconds;
      if (waited >= c.heldMs) other.Close();
    });
    Platform::LogRecorder log;
    IO::DataBaseManager manager;
    manager.OpenSaveData();
    const bool keptAtTheStart = c.retry || c.heldMs == kPastTheWait;
    EXPECT_EQ(manager.saveData.IsOpen(), !keptAtTheStart);
    EXPECT_EQ(manager.KeptUnread(), keptAtTheStart ? "database is locked" : "");
    EXPECT_FALSE(manager.IsNewSaveData());
    before.Close();
    if (keptAtTheStart) {
      const bool heldOnRetry = c.heldMs == kPastTheWait;
      EXPECT_EQ(manager.ReachSaveData(), !heldOnRetry);
      if (heldOnRetry) {
        EXPECT_EQ(manager.SaveDataOutOfReach(), "the save database " + path + " cannot be read: database is locked");
        other.Close();
      }
    }
    EXPECT_TRUE(manager.ReachSaveData()) << manager.SaveDataOutOfReach();
    EXPECT_TRUE(manager.saveData.Execute("INSERT INTO playdata (id, scriptfile) VALUES (4, 'held')"))
        << manager.saveData.LastError();
    EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM playdata WHERE id IN (3, 4)"), 2);
    EXPECT_EQ(log.Lines(), keptAtTheStart ? std::vector<std::string>{kept} : std::vector<std::string>{});
    EXPECT_EQ(SaveFolderNames(), std::vector<std::string>{"savedata.qzed"});
  }
}

// Another program takes the save database made at this start as soon as it has its own
// name, before this run opens it again under that name, and holds it past the wait: the
// run keeps it as a start keeps one it cannot read, with the start's one line, and reports
// it out of reach until the other program lets go; the next save then reaches it, and the
// backlog's snapshots the history holds stay. The file holds nothing of the player's: once it
// is reached the run's options are written into it, as into any it made.
TEST_F(DataBaseManagerTest, ASaveDatabaseTakenAsItIsNamedIsTriedAgainBeforeTheNextSave) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const std::string path = folder.SaveFile("savedata.qzed");
  TestSupport::FaultyDisk disk;
  SQLite::Connection other;
  bool taken = false;
  int waits = 0;
  disk.OnOpen([&](const std::string& name) {
    if (name != path || std::exchange(taken, true)) return;
    ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  });
  disk.OnLockWait([&](int) { ++waits; });
  Platform::LogRecorder log;
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  manager.OpenHistory();
  ASSERT_TRUE(manager.IsNewSaveData());
  EXPECT_FALSE(manager.EnsureSaveData()) << "the save database is not open";
  EXPECT_FALSE(manager.saveData.IsOpen());
  EXPECT_EQ(manager.KeptUnread(), "database is locked");
  EXPECT_GT(waits, 0) << "the lock was waited on";
  ASSERT_TRUE(manager.history.Execute("INSERT INTO playdata (id, scriptfile) VALUES (500, 'page')"));
  EXPECT_FALSE(manager.ReachSaveData());
  EXPECT_EQ(manager.SaveDataOutOfReach(), "the save database " + path + " cannot be read: database is locked");
  EXPECT_FALSE(manager.EnsureSaveData());
  EXPECT_EQ(manager.SaveDataRefusal(), manager.SaveDataOutOfReach());

  other.Close();
  ASSERT_TRUE(manager.ReachSaveData()) << manager.SaveDataOutOfReach();
  EXPECT_TRUE(manager.EnsureSaveData()) << manager.SaveDataRefusal();
  EXPECT_TRUE(manager.saveData.Execute("INSERT INTO playdata (id, scriptfile) VALUES (4, 'saved')"))
      << manager.saveData.LastError();
  EXPECT_EQ(CountRows(manager.history, "SELECT count(*) FROM playdata WHERE id = 500"), 1);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"The save database " + path +
                                                  " cannot be read: database is locked; it is kept as it is, nothing "
                                                  "is made in its place, and each save or load tries it again."});
  EXPECT_EQ(SaveFolderNames(), std::vector<std::string>{"savedata.qzed"});
}

// A save database that is a link to a drive not mounted cannot be opened, which says nothing
// of what it holds: the link is kept as it is, nothing is made in its place, and once the
// drive is there again a save reaches the database and its saves.
TEST_F(DataBaseManagerTest, ASaveDatabaseOnADriveNotMountedIsKeptAsItIs) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const std::string path = folder.SaveFile("savedata.qzed");
  const std::string drive = folder.Root() + "/drive", unmounted = folder.Root() + "/unmounted";
  SaveDatabaseWithASave();
  std::filesystem::create_directory(drive);
  std::filesystem::rename(path, drive + "/savedata.qzed");
  std::filesystem::create_symlink(drive + "/savedata.qzed", path);
  std::filesystem::rename(drive, unmounted);
  Platform::LogRecorder log;
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_FALSE(manager.saveData.IsOpen());
  EXPECT_FALSE(manager.IsNewSaveData());
  EXPECT_FALSE(manager.ReachSaveData());
  EXPECT_EQ(manager.SaveDataOutOfReach(), "the save database " + path + " cannot be read: unable to open database file");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"The save database " + path +
                                                  " cannot be read: unable to open database file; it is kept as it "
                                                  "is, nothing is made in its place, and each save or load tries it "
                                                  "again."});
  EXPECT_EQ(SaveFolderNames(), std::vector<std::string>{"savedata.qzed"});
  EXPECT_EQ(std::filesystem::read_symlink(path).string(), drive + "/savedata.qzed");

  std::filesystem::rename(unmounted, drive);
  ASSERT_TRUE(manager.ReachSaveData()) << manager.SaveDataOutOfReach();
  EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM playdata WHERE id = 3"), 1);
}

// A save database that lacks a table, or a column its saves do without, is sound: when the
// start cannot make them again (here the disk is full), the database is kept and opened as
// it is, saying so, never moved aside; a save it holds is refused a load while a column of
// the saves is missing.
TEST_F(DataBaseManagerTest, ASoundSaveDatabaseThatCannotBeMendedNowIsKeptAsItIs) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const struct {
    const char* what;
    const char* edit;
    const char* lacks;
    const char* unreadable;  // why the saves cannot be read whole, or empty
  } cases[] = {
      {"a table", "DROP TABLE keyvalue", "the table keyvalue", ""},
      {"a column the load does without", "ALTER TABLE playdata DROP COLUMN textboxname",
       "the column textboxname of the table playdata",
       "the save database lacks the column textboxname of the table playdata"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveDatabaseWithASave(c.edit);
    const std::string path = folder.SaveFile("savedata.qzed");
    const std::string bytes = TestSupport::ReadBytes(path);
    Platform::LogRecorder log;
    {
      TestSupport::FaultyDisk disk;
      disk.Inject(TestSupport::FaultyDisk::Fault::Full);
      IO::DataBaseManager manager;
      manager.OpenSaveData();
      EXPECT_FALSE(manager.IsNewSaveData());
      EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM playdata WHERE id = 3"), 1);
      EXPECT_EQ(manager.UnreadableSaves(), c.unreadable);
    }
    EXPECT_EQ(SaveFolderNames(), std::vector<std::string>{"savedata.qzed"});
    EXPECT_TRUE(TestSupport::ReadBytes(path) == bytes) << "the database is kept byte for byte";
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "The save database " + path + " lacks " + c.lacks +
                             ", which cannot be made again: database or disk is full; it is used as it is."),
              1)
        << testing::PrintToString(lines);
  }
}

// The rows saved before a column was lost take the default the template declares for it
// once it is made again; the shipped template declares none, so this one is given one.
TEST_F(DataBaseManagerTest, AColumnMadeAgainTakesTheDefaultTheTemplateDeclares) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  const std::string declaring = folder.ExecutableFile("savedata.qzed");
  TestSupport::WriteBytes(folder.SaveFile("savedata.qzed"), TestSupport::ReadBytes(declaring));
  {
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open(folder.SaveFile("savedata.qzed").c_str()));
    ASSERT_TRUE(saved.Execute("INSERT INTO playdata (id, scriptfile) VALUES (3, 'start');"
                              "ALTER TABLE playdata DROP COLUMN textboxname"));
    SQLite::Connection original;
    ASSERT_TRUE(original.Open(declaring.c_str()));
    ASSERT_TRUE(original.Execute("ALTER TABLE playdata DROP COLUMN textboxname;"
                                 "ALTER TABLE playdata ADD COLUMN textboxname TEXT DEFAULT 'dialogue'"));
  }
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_FALSE(manager.IsNewSaveData());
  auto box = manager.saveData.Prepare("SELECT count(*) FROM playdata WHERE id = 3 AND textboxname = 'dialogue'");
  int rows = 0;
  ASSERT_TRUE(box && box->Step() && box->GetInt(0, rows));
  EXPECT_EQ(rows, 1);
}

// Without a template no save database is made, and nothing is left under its name; the
// template put back, the next save makes it.
TEST_F(DataBaseManagerTest, MissingTemplateMakesNoSaveDatabaseUntilOneIsThere) {
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_FALSE(manager.saveData.IsOpen());
  EXPECT_FALSE(manager.EnsureSaveData());
  EXPECT_EQ(manager.SaveDataFailure(), "its template cannot be read");
  EXPECT_TRUE(SaveFolderNames().empty());
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  EXPECT_TRUE(manager.EnsureSaveData());
  EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 1);
  EXPECT_EQ(SaveFolderNames(), std::vector<std::string>{"savedata.qzed"});
}

// A game database that is not one is refused at once, named with what is wrong; nothing
// reads out of bounds.
TEST_F(DataBaseManagerTest, DamagedGameDatabasesAreLoggedAndLeftClosed) {
  ASSERT_TRUE(folder.WriteGameDatabase("gamedata.qzed", false, R"({"systemvariable": [["ED_A", 3]]})"));
  const std::string good = TestSupport::ReadBytes(folder.ExecutableFile("gamedata.qzed"));
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;  // an empty file is an empty database
  } cases[] = {
      {"empty", "", true},
      {"garbage", std::string(5000, 'x'), false},
      {"truncated", good.substr(0, 100), false},
  };
  for (int crypt : {0, 1}) {
    for (const Case& c : cases) {
      System().gameDataCrypt = crypt;
      TestSupport::WriteBytes(folder.ExecutableFile(crypt ? "gd.dat" : "gamedata.qzed"), crypt ? Inverted(c.bytes) : c.bytes);
      testing::internal::CaptureStderr();
      IO::DataBaseManager manager;
      manager.OpenGameData();
      const std::string log = testing::internal::GetCapturedStderr();
      EXPECT_EQ(manager.gameData.IsOpen(), c.opens) << c.what << crypt;
      const std::string named = "The game database " + folder.ExecutableFile(crypt ? "gd.dat" : "gamedata.qzed") +
                                " cannot be read: ";
      EXPECT_EQ(log.find(named) != std::string::npos, !c.opens) << c.what << crypt << log;
      EXPECT_EQ(CountRows(manager.gameData, "SELECT value FROM systemvariable"), -1) << c.what << crypt;
    }
  }
  // A pipe under the game database's name is not waited on.
  System().gameDataCrypt = 0;
  std::filesystem::remove(folder.ExecutableFile("gamedata.qzed"));
  ASSERT_EQ(mkfifo(folder.ExecutableFile("gamedata.qzed").c_str(), 0600), 0);
  IO::DataBaseManager manager;
  manager.OpenGameData();
  EXPECT_FALSE(manager.gameData.IsOpen());
}

TEST_F(DataBaseManagerTest, SaveFolderThatCannotBeCreatedLeavesTheSaveDatabaseClosed) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  std::string blocker = std::string(std::getenv("XDG_DATA_HOME")) + "/" + System().companyName;
  std::ofstream(blocker) << "a file where a folder belongs";
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_FALSE(manager.saveData.IsOpen());
  unlink(blocker.c_str());
}

TEST_F(DataBaseManagerTest, ScrambledGameDatabaseOpensReadOnlyInMemoryWithoutWritingAnyFile) {
  System().gameDataCrypt = 1;
  ASSERT_TRUE(folder.WriteGameDatabase("gd.dat", true, R"({"systemvariable": [["ED_A", 3]]})"));
  std::string before = TestSupport::ReadBytes(folder.ExecutableFile("gd.dat"));
  IO::DataBaseManager manager;
  manager.OpenGameData();
  EXPECT_EQ(CountRows(manager.gameData, "SELECT value FROM systemvariable"), 3);
  EXPECT_FALSE(manager.gameData.Execute("DELETE FROM systemvariable"));
  EXPECT_EQ(TestSupport::ReadBytes(folder.ExecutableFile("gd.dat")), before);
}

TEST_F(DataBaseManagerTest, PlainGameDatabaseIsReadOnlyAndNeverCreated) {
  {
    IO::DataBaseManager manager;
    manager.OpenGameData();
    EXPECT_FALSE(manager.gameData.IsOpen());
  }
  EXPECT_NE(access(folder.ExecutableFile("gamedata.qzed").c_str(), F_OK), 0);

  ASSERT_TRUE(folder.WriteGameDatabase("gamedata.qzed", false, R"({"systemvariable": [["ED_A", 3]]})"));
  IO::DataBaseManager manager;
  manager.OpenGameData();
  EXPECT_EQ(CountRows(manager.gameData, "SELECT value FROM systemvariable"), 3);
  EXPECT_FALSE(manager.gameData.Execute("DELETE FROM systemvariable"));
}

TEST_F(DataBaseManagerTest, MissingScrambledGameDatabaseLeavesTheConnectionClosed) {
  System().gameDataCrypt = 1;
  IO::DataBaseManager manager;
  manager.OpenGameData();
  EXPECT_FALSE(manager.gameData.IsOpen());
}

TEST_F(DataBaseManagerTest, HistoryStartsAsACopyAndThenGoesItsOwnWay) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  ASSERT_TRUE(manager.saveData.Execute("INSERT INTO playvariable VALUES (3, 'a', 1)"));
  manager.OpenHistory();
  EXPECT_EQ(CountRows(manager.history, "SELECT count(*) FROM playvariable WHERE playdata_id = 3"), 1);

  ASSERT_TRUE(manager.history.Execute("INSERT INTO playvariable VALUES (500, 'a', 1)"));
  ASSERT_TRUE(manager.saveData.Execute("INSERT INTO playvariable VALUES (4, 'a', 1)"));
  EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM playvariable WHERE playdata_id = 500"), 0);
  EXPECT_EQ(CountRows(manager.history, "SELECT count(*) FROM playvariable WHERE playdata_id = 4"), 0);
}

TEST_F(DataBaseManagerTest, HistoryWithoutASaveDatabaseIsEmptyButOpen) {
  IO::DataBaseManager manager;
  manager.OpenHistory();
  EXPECT_TRUE(manager.history.IsOpen());
  EXPECT_FALSE(manager.history.Prepare("SELECT * FROM playvariable"));
}

}  // namespace
