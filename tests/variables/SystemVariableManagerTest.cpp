/*
 * Tests the system variable store against real SQLite files. Each case writes a game database from
 * kGameContent and a save template into a game folder, then opens both. SeedFreshSaveDatabase
 * loads the manager through Initialize, Serialize and Deserialize. The tests then check in-memory
 * values and the rows of the save's systemvariable table. SavedRows reads that table back so a
 * case can compare it before and after a write that is meant to fail.
 */
#include "variables/SystemVariableManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/GameFolder.h"

namespace {

// Integer names come from four sources: systemvariable names, the fifth column of each tips row,
// the event graphic names and the subscenario item names. keyvalue supplies the only text entry.
constexpr const char* kGameContent = R"({
  "systemvariable": [["シーン回想01", 0], ["ED_A", 0]],
  "keyvalue": [["lastfirstname", "花子"]],
  "tips": [[1, "か", "語", "説明", "TIP_X"]],
  "special_eventgraphic": [["ev01"]],
  "special_subscenario_item": [["sub01", 0, ""]]
})";

class SystemVariables : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.WriteGameDatabase("gamedata.qzed", false, kGameContent));
    ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
    // The game database is opened read-only; the tests write only through the save connection.
    ASSERT_TRUE(gameData.Open(folder.ExecutableFile("gamedata.qzed").c_str(), SQLite::Connection::kReadOnly));
    ASSERT_TRUE(saveData.Open(folder.ExecutableFile("savedata.qzed").c_str()));
  }

  // A fresh save database, as the scene manager's start-up makes it.
  void SeedFreshSaveDatabase() {
    // Serialize fills the empty save template and Deserialize then reloads from it, so the manager
    // ends holding exactly what the save rows say.
    manager.Initialize(gameData);
    manager.Serialize(saveData);
    manager.Deserialize(saveData);
  }

  std::vector<std::pair<std::string, int>> SavedRows() {
    std::vector<std::pair<std::string, int>> rows;
    // Sorting by name in SQL keeps two reads of the table comparable with ==.
    auto statement = saveData.Prepare("SELECT name, value FROM systemvariable ORDER BY name");
    // A null statement from Prepare ends the loop at once and yields an empty list rather than
    // failing the test here.
    while (statement && statement->Step()) {
      std::pair<std::string, int> row;
      statement->GetText(0, row.first);
      statement->GetInt(1, row.second);
      rows.push_back(row);
    }
    return rows;
  }

  TestSupport::GameFolder folder;
  SQLite::Connection gameData;
  SQLite::Connection saveData;
  Variable::SystemVariableManager manager;
};

TEST_F(SystemVariables, FreshSaveDatabaseHoldsExactlyTheSeededNamesAtZero) {
  SeedFreshSaveDatabase();
  std::vector<std::string> names;
  for (const auto& [name, value] : manager.variables) {
    names.push_back(name);
    EXPECT_EQ(value, 0) << name;
  }
  // The ASCII names come first, then the Japanese one; five names here must match five saved rows.
  std::vector<std::string> expected = {"ED_A", "TIP_X", "ev01", "sub01", "シーン回想01"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(SavedRows().size(), 5u);
  EXPECT_EQ(manager.GetString("lastfirstname"), "花子");
}

TEST_F(SystemVariables, CategoryFlagsKeepViewedWhileOtherFlagsFollowEveryWrite) {
  SeedFreshSaveDatabase();
  manager.SetValue("シーン回想01", 2);
  manager.SetValue("シーン回想01", 0);
  EXPECT_EQ(manager.GetValue("シーン回想01"), 2);
  manager.SetValue("ED_A", 2);
  manager.SetValue("ED_A", 0);
  EXPECT_EQ(manager.GetValue("ED_A"), 0);

  struct Case {
    int start, write, expected;
  } cases[] = {{1, 0, 0}, {1, 5, 5}, {2, 1, 2}, {5, 0, 5}};
  for (const Case& c : cases) {
    *manager.variables.Find("シーン回想01") = c.start;
    manager.SetValue("シーン回想01", c.write);
    EXPECT_EQ(manager.GetValue("シーン回想01"), c.expected) << c.start << " <- " << c.write;
  }
}

TEST_F(SystemVariables, UnknownNamesAreNeverCreated) {
  SeedFreshSaveDatabase();
  manager.SetValue("unknown", 4);
  manager.SetString("unknownkey", "x");
  EXPECT_FALSE(manager.Exists("unknown"));
  // The empty name is refused too, matching the collector's rule for empty keys.
  EXPECT_FALSE(manager.Exists(""));
  EXPECT_EQ(manager.GetValue("unknown"), 0);
  EXPECT_EQ(manager.GetString("unknownkey"), "");
  manager.Serialize(saveData);
  // Still five rows: the ignored writes added nothing to what is saved.
  EXPECT_EQ(SavedRows().size(), 5u);
}

TEST_F(SystemVariables, SerializeThenDeserializeGivesBackTheSameValues) {
  SeedFreshSaveDatabase();
  manager.SetValue("ev01", 1);
  manager.SetString("lastfirstname", "太郎");
  manager.Serialize(saveData);
  Variable::SystemVariableManager::GetInstance()->variables.Clear();
  manager.keyValues.Clear();
  manager.Deserialize(saveData);
  EXPECT_EQ(manager.GetValue("ev01"), 1);
  // Five again shows Deserialize rebuilds the whole set from the saved rows after both maps were
  // emptied.
  EXPECT_EQ(manager.variables.size(), 5u);
  EXPECT_EQ(manager.GetString("lastfirstname"), "太郎");
}

TEST_F(SystemVariables, SeedingRunsOnceSoLaterContentIsNotHeld) {
  SeedFreshSaveDatabase();
  Variable::SystemVariableManager::GetInstance()->variables.Clear();
  manager.Deserialize(saveData);
  // Only names stored in the save come back; nothing is taken from the game database by
  // Deserialize.
  EXPECT_FALSE(manager.Exists("new_tip"));
  EXPECT_TRUE(manager.Exists("TIP_X"));
}

TEST_F(SystemVariables, FailingInsertLeavesThePreviousVariablesIntact) {
  SeedFreshSaveDatabase();
  manager.SetValue("ED_A", 1);
  manager.Serialize(saveData);
  // The trigger aborts the insert of sub01, so the second Serialize fails partway. The unchanged
  // rows show that its removal of old rows and its inserts are undone together, leaving ED_A at 1
  // and ev01 at 0 on disk.
  ASSERT_TRUE(saveData.Execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON systemvariable WHEN NEW.name = 'sub01' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  auto before = SavedRows();

  manager.SetValue("ED_A", 0);
  manager.SetValue("ev01", 1);
  manager.Serialize(saveData);
  EXPECT_EQ(SavedRows(), before);
  EXPECT_EQ(before.size(), 5u);
}

TEST_F(SystemVariables, MissingKeyValueTableInTheSaveDatabaseRollsEverythingBack) {
  SeedFreshSaveDatabase();
  auto before = SavedRows();
  // Without keyvalue the text half of Serialize fails, and the integer rows from the same call are
  // rolled back as well, so ED_A stays 0 on disk.
  ASSERT_TRUE(saveData.Execute("DROP TABLE keyvalue"));
  manager.SetValue("ED_A", 1);
  manager.Serialize(saveData);
  EXPECT_EQ(SavedRows(), before);
}

TEST_F(SystemVariables, UnreadableSaveTableEmptiesTheIntegersAndKeepsTheTexts) {
  SeedFreshSaveDatabase();
  // With the table gone the integer read fails; the test expects an empty integer set while the
  // texts loaded earlier remain.
  ASSERT_TRUE(saveData.Execute("DROP TABLE systemvariable"));
  manager.Deserialize(saveData);
  EXPECT_EQ(manager.variables.size(), 0u);
  EXPECT_EQ(manager.GetString("lastfirstname"), "花子");
}

}  // namespace
