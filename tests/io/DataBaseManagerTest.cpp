#include "io/DataBaseManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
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
  }
  std::string copy = TestSupport::ReadFile(saved);
  EXPECT_EQ(copy.compare(0, 15, "SQLite format 3"), 0);
  EXPECT_EQ(copy, Inverted(TestSupport::ReadFile(folder.ExecutableFile("sd.dat"))));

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
    ASSERT_TRUE(manager.saveData.Execute("DELETE FROM systemdata"));
  }
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  EXPECT_EQ(CountRows(manager.saveData, "SELECT count(*) FROM systemdata"), 0);
}

TEST_F(DataBaseManagerTest, CopyLeavesNoTemporaryFileBehind) {
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  IO::DataBaseManager manager;
  manager.OpenSaveData();
  std::string listing = folder.SaveFile("");
  std::string command = "test $(ls -A '" + listing + "' | wc -l) -eq 1";
  EXPECT_EQ(std::system(command.c_str()), 0);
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
  std::string before = TestSupport::ReadFile(folder.ExecutableFile("gd.dat"));
  IO::DataBaseManager manager;
  manager.OpenGameData();
  EXPECT_EQ(CountRows(manager.gameData, "SELECT value FROM systemvariable"), 3);
  EXPECT_FALSE(manager.gameData.Execute("DELETE FROM systemvariable"));
  EXPECT_EQ(TestSupport::ReadFile(folder.ExecutableFile("gd.dat")), before);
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
