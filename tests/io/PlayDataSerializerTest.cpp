/*
 * Checks that the play-data serializer deletes an id range from all eight play-data tables, that
 * one table's failure neither stops nor undoes the others, and that Exists looks only at playdata.
 * The fixture fills every table with the same twelve ids through prepared inserts, then reads each
 * table's ids back as a set. Each expectation is kIds minus the ids a delete should take.
 */
#include "io/PlayDataSerializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "sqlite/PreparedStatement.h"
#include "support/SaveDatabase.h"

namespace {

// The eight play-data tables with the column that carries the play-data id.
const std::pair<const char*, const char*> kTables[] = {
    {"playdata", "id"},           {"playvariable", "playdata_id"}, {"objectdata", "playdata_id"},
    {"accessorydata", "playdata_id"}, {"animationdata", "playdata_id"}, {"sounddata", "playdata_id"},
    {"effectdata", "playdata_id"},    {"waitingcommand", "playdata_id"},
};

// Ids on both sides of every range boundary.
const std::set<int> kIds = {0, 5, 99, 100, 101, 199, 200, 201, 499, 500, 501, 100000};

// Takes the set by value so kIds stays whole; erasing an absent id does nothing, so an empty
// removal gives kIds back.
std::set<int> Without(std::set<int> ids, const std::set<int>& removed) {
  for (int id : removed) ids.erase(id);
  return ids;
}

class PlayDataSerializerTest : public testing::Test {
protected:
  SQLite::Connection& db() { return saves.databases.saveData; }

  void FillEveryTable() {
    for (const auto& [table, column] : kTables)
      for (int id : kIds) {
        // Table and column are joined into the SQL text because names cannot be bound; 8 tables
        // times 12 ids makes 96 inserts.
        auto insert = db().Prepare((std::string("INSERT INTO ") + table + " (" + column + ") VALUES (?)").c_str());
        // A failed ASSERT here returns only from this helper, so the calling test goes on.
        ASSERT_TRUE(insert && insert->BindInt(1, id) && insert->Execute()) << table << " " << id;
      }
  }

  std::set<int> IdsIn(const std::string& table, const std::string& column) {
    std::set<int> ids;
    // Reading stops at the first failed prepare, step or read, so a dropped table yields an empty
    // set rather than an error.
    auto select = db().Prepare(("SELECT " + column + " FROM " + table).c_str());
    int id = 0;
    while (select && select->Step() && select->GetInt(0, id)) ids.insert(id);
    return ids;
  }

  TestSupport::SaveDatabase saves;
  IO::PlayDataSerializer serializer;
};

struct DeleteCase {
  const char* name;
  std::function<bool(IO::PlayDataSerializer&, SQLite::Connection&)> remove;
  std::set<int> removed;
};

TEST_F(PlayDataSerializerTest, EachDeleteLeavesExactlyTheIdsOutsideItsRangeInEveryTable) {
  // The ranges are inclusive: quick saves take 100 to 200, so 99 and 201 stay; history takes 500
  // and above, so 499 stays; a slot with no rows still reports success.
  const DeleteCase cases[] = {
      {"slot 5", [](auto& s, auto& db) { return s.DeleteSlot(db, 5); }, {5}},
      {"slot 100", [](auto& s, auto& db) { return s.DeleteSlot(db, 100); }, {100}},
      {"slot without rows", [](auto& s, auto& db) { return s.DeleteSlot(db, 42); }, {}},
      {"quick saves", [](auto& s, auto& db) { return s.DeleteQuickSaves(db); }, {100, 101, 199, 200}},
      {"history", [](auto& s, auto& db) { return s.DeleteHistory(db); }, {500, 501, 100000}},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before each case, since the previous case left all but its removed ids behind.
    ASSERT_TRUE(db().Execute("DELETE FROM playdata; DELETE FROM playvariable; DELETE FROM objectdata; "
                             "DELETE FROM accessorydata; DELETE FROM animationdata; DELETE FROM sounddata; "
                             "DELETE FROM effectdata; DELETE FROM waitingcommand;"));
    FillEveryTable();
    EXPECT_TRUE(c.remove(serializer, db()));
    for (const auto& [table, column] : kTables) EXPECT_EQ(IdsIn(table, column), Without(kIds, c.removed)) << table;
  }
  // None of the deletes above leaves a transaction open.
  EXPECT_FALSE(db().InTransaction());
}

// The caller's line says what was not deleted, with the cause; none shows a statement.
TEST_F(PlayDataSerializerTest, ADeleteThatCannotBePreparedKeepsItsCauseAndTheOthersStillRun) {
  FillEveryTable();
  // With sounddata dropped, only that table's delete cannot be prepared.
  ASSERT_TRUE(db().Execute("DROP TABLE sounddata"));
  EXPECT_FALSE(serializer.DeleteSlot(db(), 5));
  EXPECT_EQ(db().LastError(), "no such table: sounddata");
  EXPECT_EQ(saves.Log(), "");
  for (const auto& [table, column] : kTables) {
    // A dropped table reads as an empty set, which would prove nothing.
    if (std::string(table) == "sounddata") continue;
    EXPECT_EQ(IdsIn(table, column).count(5), 0u) << table;
  }
}

TEST_F(PlayDataSerializerTest, ADeleteThatFailsIsRolledBackAndMakesTheResultFalse) {
  FillEveryTable();
  // The trigger aborts any delete on objectdata; objectdata keeps its rows while playdata still
  // loses ids 100 to 200, so each table's delete stands or falls alone.
  ASSERT_TRUE(db().Execute("CREATE TRIGGER keep BEFORE DELETE ON objectdata BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
  EXPECT_FALSE(serializer.DeleteQuickSaves(db()));
  EXPECT_EQ(IdsIn("objectdata", "playdata_id"), kIds);
  EXPECT_EQ(IdsIn("playdata", "id"), Without(kIds, {100, 101, 199, 200}));
  EXPECT_EQ(saves.Log(), "") << "a statement that ran and failed is not logged";
}

TEST_F(PlayDataSerializerTest, AnIdExistsOnlyWhileItHasAPlaydataRow) {
  FillEveryTable();
  EXPECT_TRUE(serializer.Exists(db(), 99));
  EXPECT_FALSE(serializer.Exists(db(), 98));
  ASSERT_TRUE(serializer.DeleteRows(db(), "delete from playdata where id = ?", 99));
  // Exists checks only playdata, so 99 reads as absent while its playvariable row is still there.
  EXPECT_FALSE(serializer.Exists(db(), 99)) << "rows of the id remain in the other tables";
  EXPECT_EQ(IdsIn("playvariable", "playdata_id").count(99), 1u);
  ASSERT_TRUE(db().Execute("DROP TABLE playdata"));
  // A missing playdata table gives false rather than a failure.
  EXPECT_FALSE(serializer.Exists(db(), 5));
}

}  // namespace
