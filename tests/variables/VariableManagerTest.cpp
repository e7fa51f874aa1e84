/*
 * Tests play variables, which are saved per slot under a playdata_id, alongside a
 * SystemVariableManager that holds the photo flags they mirror into. SetUp builds a game database
 * with a duplicated play name and two system flags, then initializes both managers from it. Rows
 * counts one slot's saved rows so tests can check that slots are written, replaced and deleted
 * independently of each other.
 */
#include "variables/VariableManager.h"

#include <gtest/gtest.h>

#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/GameFolder.h"
#include "variables/SystemVariableManager.h"

namespace {

class PlayVariables : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.WriteGameDatabase("gamedata.qzed", false,
                                         R"({"playvariable": [["day", 3], ["フォト03", 0], ["day", 9]],
                                             "systemvariable": [["フォトS03", 0], ["フォトS04", 0]]})"));
    ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
    ASSERT_TRUE(gameData.Open(folder.ExecutableFile("gamedata.qzed").c_str(), SQLite::Connection::kReadOnly));
    ASSERT_TRUE(saveData.Open(folder.ExecutableFile("savedata.qzed").c_str()));
    // The system manager is set up first, so the フォトS flags exist before any play variable is
    // written.
    system.Initialize(gameData);
    manager.Initialize(gameData);
  }

  int Rows(int id) {
    auto statement = saveData.Prepare("SELECT count(*) FROM playvariable WHERE playdata_id = ?");
    // -1 marks a failed prepare, bind or step, so it cannot be mistaken for a slot with zero rows.
    int n = -1;
    if (statement && statement->BindInt(1, id) && statement->Step()) statement->GetInt(0, n);
    return n;
  }

  TestSupport::GameFolder folder;
  SQLite::Connection gameData;
  SQLite::Connection saveData;
  Variable::SystemVariableManager system;
  Variable::VariableManager manager;
};

TEST_F(PlayVariables, StartFromTheGameDatabaseWithTheFirstRowOfAName) {
  EXPECT_EQ(manager.GetValue("day"), 3);
  EXPECT_EQ(manager.variables.size(), 2u);
  manager.SetValue("unknown", 5);
  EXPECT_EQ(manager.GetValue("unknown"), 0);
  // Add keeps the value of a name that already exists and creates a name that does not.
  manager.Add("day");
  EXPECT_EQ(manager.GetValue("day"), 3);
  manager.Add("vs");
  EXPECT_TRUE(manager.variables.Exists("vs"));
}

TEST_F(PlayVariables, PhotoVariablesMirrorIntoTheirSystemFlag) {
  manager.SetValue("フォト03", 1);
  EXPECT_EQ(manager.GetValue("フォト03"), 1);
  EXPECT_EQ(system.GetValue("フォトS03"), 1);
  manager.SetValue("フォト04", 1);  // not a play variable: its flag still changes
  EXPECT_EQ(manager.GetValue("フォト04"), 0);
  EXPECT_EQ(system.GetValue("フォトS04"), 1);
  // フォトS05 is not in the game database, so the mirror write does not create it.
  manager.SetValue("フォト05", 1);
  EXPECT_FALSE(system.Exists("フォトS05"));
}

TEST_F(PlayVariables, SerializeThenDeserializeKeepsEachSlotApart) {
  manager.SetValue("day", 7);
  manager.Serialize(saveData, 4);
  manager.SetValue("day", 8);
  manager.Serialize(saveData, 5);
  // A second save to slot 5 still leaves two rows, so saving replaces the slot's rows rather than
  // appending.
  manager.Serialize(saveData, 5);
  EXPECT_EQ(Rows(5), 2);

  manager.Deserialize(saveData, 4);
  EXPECT_EQ(manager.GetValue("day"), 7);
  EXPECT_EQ(manager.variables.size(), 2u);
  // Slot 99 has no rows, and loading it empties the set instead of keeping the previous values.
  manager.Deserialize(saveData, 99);
  EXPECT_EQ(manager.variables.size(), 0u);
}

TEST_F(PlayVariables, FailingInsertKeepsTheSlotsPreviousRows) {
  manager.SetValue("day", 7);
  manager.Serialize(saveData, 4);
  // The trigger refuses value 99, so saving slot 4 fails on フォト03 and the earlier rows, day 7 and
  // フォト03 0, are expected back.
  ASSERT_TRUE(saveData.Execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON playvariable WHEN NEW.value = 99 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  manager.SetValue("day", 1);
  manager.SetValue("フォト03", 99);
  manager.Serialize(saveData, 4);
  manager.Deserialize(saveData, 4);
  EXPECT_EQ(manager.GetValue("day"), 7);
  EXPECT_EQ(manager.GetValue("フォト03"), 0);
}

TEST_F(PlayVariables, DeleteRemovesOnlyThatSlot) {
  manager.Serialize(saveData, 1);
  manager.Serialize(saveData, 2);
  manager.Delete(saveData, 1);
  EXPECT_EQ(Rows(1), 0);
  // Slot 2 keeps both its rows, day and フォト03.
  EXPECT_EQ(Rows(2), 2);
}

}  // namespace
