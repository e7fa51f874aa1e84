#include "sqlite/Connection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/LogOutput.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/Users.h"

namespace {

class InMemoryDatabase : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(":memory:"));
    ASSERT_TRUE(db.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, big INTEGER, d REAL, s TEXT)"));
  }

  int OpenStatements() const {
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.Handle(), nullptr); s; s = sqlite3_next_stmt(db.Handle(), s)) ++count;
    return count;
  }

  SQLite::Connection db;
};

// The value in the one row of table t; -1 when there is none.
int OnlyValue(SQLite::Connection& db) {
  auto select = db.Prepare("SELECT n FROM t");
  int n = -1;
  if (select && select->Step()) select->GetInt(0, n);
  return n;
}

TEST_F(InMemoryDatabase, BoundValuesOfEveryTypeReadBackUnchanged) {
  auto insert = db.Prepare("INSERT INTO t (n, big, d, s) VALUES (?, ?, ?, ?)");
  ASSERT_TRUE(insert);
  insert->Reset();
  EXPECT_TRUE(insert->BindInt(1, -7));
  EXPECT_TRUE(insert->BindInt64(2, 4294967295LL));
  EXPECT_TRUE(insert->BindDouble(3, 0.25));
  EXPECT_TRUE(insert->BindText(4, "あい"));
  EXPECT_FALSE(insert->Step()) << "a write reports no row";
  insert->Reset();
  EXPECT_TRUE(insert->Execute());
  EXPECT_EQ(db.LastInsertRowId(), 2);

  auto select = db.Prepare("SELECT n, big, d, s, NULL FROM t WHERE id = 2");
  ASSERT_TRUE(select && select->Step());
  int n = 0;
  std::uint32_t big = 0;
  double d = 0;
  std::string s, null = "x";
  select->GetInt(0, n);
  select->GetInt64(1, big);
  select->GetDouble(2, d);
  select->GetText(3, s);
  select->GetText(4, null);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(big, 0xFFFFFFFFu);
  EXPECT_EQ(d, 0.25);
  EXPECT_EQ(s, "\x82\xA0\x82\xA2");
  EXPECT_EQ(null, "");
  EXPECT_FALSE(select->Step());
}

TEST_F(InMemoryDatabase, TextIsStoredAsUnicodeCharactersNotCp932Bytes) {
  auto insert = db.Prepare("INSERT INTO t (s) VALUES (?)");
  ASSERT_TRUE(insert && insert->BindText(1, "aあア") && insert->Execute());
  auto length = db.Prepare("SELECT length(s), s FROM t");
  ASSERT_TRUE(length && length->Step());
  int characters = 0;
  length->GetInt(0, characters);
  EXPECT_EQ(characters, 3);
}

TEST_F(InMemoryDatabase, InvalidSqlGivesNoStatementAndLeavesNoneOpen) {
  EXPECT_FALSE(db.Prepare("SELEC nothing"));
  EXPECT_FALSE(db.Prepare(nullptr));
  EXPECT_EQ(OpenStatements(), 0);
}

TEST_F(InMemoryDatabase, ClosingFinalizesOpenStatementsAndClearsTheirHandles) {
  auto select = db.Prepare("SELECT * FROM t");
  ASSERT_TRUE(select);
  db.Close();
  EXPECT_FALSE(db.IsOpen());
  EXPECT_TRUE(select->IsFinalized());
  EXPECT_FALSE(select->Step());
  int n = 1;
  EXPECT_FALSE(select->GetInt(0, n));
  select.reset();  // finalizing again must not reach SQLite
}

TEST_F(InMemoryDatabase, ClosedConnectionFailsWithoutReachingSqlite) {
  db.Close();
  EXPECT_FALSE(db.Prepare("SELECT 1"));
  EXPECT_FALSE(db.Execute("SELECT 1"));
  EXPECT_FALSE(db.Commit());
  EXPECT_FALSE(db.Rollback());
  db.Close();
}

TEST_F(InMemoryDatabase, AFailedCallLeavesSqlitesMessage) {
  EXPECT_FALSE(db.Execute("SELECT * FROM missing"));
  EXPECT_NE(db.ErrorMessage().find("no such table: missing"), std::string::npos);
}

// Only the tables named take writes, in any case of their names; a write into another fails
// with the reason given, and reads go on.
TEST_F(InMemoryDatabase, WritesGoOnlyIntoTheTablesLeftWritable) {
  ASSERT_TRUE(db.Execute("CREATE TABLE kept (n INTEGER); INSERT INTO kept VALUES (1)"));
  db.WriteOnlyInto({"T"}, "kept as it is");
  EXPECT_TRUE(db.Execute("INSERT INTO t (n) VALUES (2); UPDATE t SET n = 3; DELETE FROM t"));
  for (const char* write : {"INSERT INTO kept VALUES (2)", "UPDATE kept SET n = 2", "DELETE FROM kept"}) {
    EXPECT_FALSE(db.Execute(write)) << write;
    EXPECT_EQ(db.LastError(), "kept as it is") << write;
    EXPECT_FALSE(db.FoundDamage());
  }
  auto read = db.Prepare("SELECT n FROM kept");
  int n = 0;
  ASSERT_TRUE(read && read->Step() && read->GetInt(0, n));
  EXPECT_EQ(n, 1);
}

// A step that fails is told from one that reached the end; SQLite finding the file is not a
// database is told from a lock another connection holds. A write in a part of a transaction
// that meets the lock, as a save's does, leaves nothing in progress: the part rolls back, and
// the cause kept is the lock, not a savepoint that could not be released.
TEST(Connection, AFailedReadSaysWhetherTheFileIsDamagedOrHeld) {
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/";
  const std::string garbage = folder + "garbage.db", held = folder + "held.db";
  {
    std::FILE* file = std::fopen(garbage.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs(std::string(4096, 'x').c_str(), file);
    std::fclose(file);
  }
  SQLite::Connection damaged;
  ASSERT_TRUE(damaged.Open(garbage.c_str()));
  EXPECT_FALSE(damaged.Prepare("SELECT * FROM sqlite_master"));
  EXPECT_TRUE(damaged.FoundDamage());
  EXPECT_FALSE(damaged.FoundLocked());

  SQLite::Connection other, db;
  ASSERT_TRUE(other.Open(held.c_str()));
  ASSERT_TRUE(other.Execute("CREATE TABLE t (n INTEGER); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)"));
  ASSERT_TRUE(db.Open(held.c_str()));
  db.WaitForLocks(10);
  auto read = db.Prepare("SELECT n FROM t");
  EXPECT_FALSE(read && read->Step());
  EXPECT_TRUE(!read || read->Failed());
  EXPECT_TRUE(db.FoundLocked());
  EXPECT_FALSE(db.FoundDamage());
  EXPECT_EQ(db.LastError(), "database is locked");
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  auto again = db.Prepare("SELECT n FROM t");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->Step());
  EXPECT_FALSE(again->Failed()) << "the end of the rows";

  auto write = db.Prepare("DELETE FROM t");
  ASSERT_TRUE(write);
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  ASSERT_TRUE(db.Begin() && db.Begin());
  EXPECT_FALSE(write->Execute());
  for (sqlite3_stmt* s = sqlite3_next_stmt(db.Handle(), nullptr); s; s = sqlite3_next_stmt(db.Handle(), s))
    EXPECT_EQ(sqlite3_stmt_busy(s), 0) << sqlite3_sql(s);
  EXPECT_TRUE(db.Rollback()) << db.ErrorMessage();
  EXPECT_EQ(db.LastError(), "database is locked");
  EXPECT_TRUE(db.Rollback());
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  std::remove(garbage.c_str());
  std::remove(held.c_str());
}

// Another program holds the file (the sqlite3 shell's BEGIN EXCLUSIVE) past the wait: the
// write that meets it waits once and says so in one line; the writes after it follow from the
// same lock and neither wait nor say it again, also once the other program only keeps others
// from writing (BEGIN IMMEDIATE), which lets a read through. Once a write gets through, as a
// statement or as a transaction's commit, the lock is gone: a second lock, met by a write no
// action began, is waited for, and the write goes through once it passes, or says so in its
// one line when it outlasts the wait.
TEST(Connection, ALockMetAfterAWriteGotThroughIsWaitedForAndToldAgain) {
  const struct {
    const char* what;
    bool inTransaction;  // the write that gets through
    bool outlasts;       // the second lock
  } cases[] = {
      {"a statement gets through, then a short lock", false, false},
      {"a statement gets through, then a lock past the wait", false, true},
      {"a transaction gets through, then a short lock", true, false},
  };
  const std::string path = std::string(std::getenv("XDG_DATA_HOME")) + "/relocked.db";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(path.c_str());
    TestSupport::FaultyDisk disk;
    SQLite::Connection other, db;
    bool letGo = false;
    int waits = 0;
    disk.CountLockWaits(waits, [&] {
      if (letGo) other.Execute("ROLLBACK");
    });
    Platform::LogRecorder log;
    ASSERT_TRUE(other.Open(path.c_str()));
    ASSERT_TRUE(other.Execute("CREATE TABLE t (n INTEGER)"));
    ASSERT_TRUE(db.Open(path.c_str()));
    db.WaitForLocks(2000);
    auto insert = db.Prepare("INSERT INTO t VALUES (1)");
    auto read = db.Prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(insert && read);
    const auto write = [&] {
      insert->Reset();
      if (insert->Execute()) return true;
      db.LogFailure("not written");
      return false;
    };
    const std::vector<std::string> told{"not written: database is locked"};

    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(write());
    EXPECT_FALSE(write());
    ASSERT_TRUE(other.Execute("ROLLBACK; BEGIN IMMEDIATE"));
    EXPECT_TRUE(read->Step()) << db.LastError();
    read->Reset();
    EXPECT_FALSE(write());
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(log.Lines(), told);

    ASSERT_TRUE(other.Execute("ROLLBACK"));
    if (c.inTransaction) {
      ASSERT_TRUE(db.Begin());
      EXPECT_TRUE(write());
      EXPECT_TRUE(db.Commit()) << db.LastError();
    } else {
      EXPECT_TRUE(write());
    }
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    letGo = !c.outlasts;
    EXPECT_EQ(write(), !c.outlasts);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(log.Lines().size(), told.size() + c.outlasts) << testing::PrintToString(log.Lines());
    if (c.outlasts) {
      ASSERT_TRUE(other.Execute("ROLLBACK"));
    }
  }
  std::remove(path.c_str());
}

TEST(Connection, CopyFromTakesTheWholeSourceAndFailsWhenEitherIsClosed) {
  SQLite::Connection source, copy, closed;
  ASSERT_TRUE(source.Open(":memory:"));
  ASSERT_TRUE(source.Execute("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (42);"));
  EXPECT_FALSE(closed.CopyFrom(source));
  ASSERT_TRUE(copy.Open(":memory:"));
  EXPECT_FALSE(copy.CopyFrom(closed));
  ASSERT_TRUE(copy.CopyFrom(source));
  EXPECT_EQ(OnlyValue(copy), 42);
}

TEST(Connection, OpenFailsForAFolderThatDoesNotExist) {
  SQLite::Connection db;
  EXPECT_FALSE(db.Open("/nonexistent-folder-of-orvane/x.db"));
  EXPECT_FALSE(db.IsOpen());
  EXPECT_FALSE(db.Open(nullptr));
}

TEST(Connection, ReadOnlyOpenDoesNotCreateAMissingFile) {
  std::string path = std::string(std::getenv("XDG_DATA_HOME")) + "/missing.db";
  SQLite::Connection db;
  EXPECT_FALSE(db.Open(path.c_str(), SQLite::Connection::kReadOnly));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// Root's game opens a database that is not there yet in the player's folder: the file made is
// the player's, as the journal SQLite makes beside it for a write is. In a folder of root's own
// both stay root's.
TEST(Connection, ADatabaseRootMakesInAnotherUsersDataFolderIsThatUsersAsItsJournalIs) {
  if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root makes a file in another user's folder";
  const struct Case {
    const char* what;
    unsigned folderOwner;
  } cases[] = {{"the player's folder", TestSupport::kPlayer}, {"root's own folder", 0}};
  const auto owner = [](const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid)
                                          : std::string("nothing");
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder folder("connection");
    TestSupport::GiveToUser(folder.Path(), c.folderOwner);
    const TestSupport::ScopedVariable data("XDG_DATA_HOME", folder.Path().c_str());
    const std::string path = folder.Path() + "made.db", expected = std::to_string(c.folderOwner) + ":" +
                                                                     std::to_string(c.folderOwner);
    SQLite::Connection db;
    ASSERT_TRUE(db.Open(path.c_str()));
    ASSERT_TRUE(db.Execute("CREATE TABLE t (n INTEGER); BEGIN; INSERT INTO t VALUES (1)"));
    EXPECT_EQ(owner(path), expected) << c.what;
    EXPECT_EQ(owner(path + "-journal"), expected) << c.what;
    EXPECT_TRUE(db.Execute("COMMIT"));
  }
}

TEST(Connection, ImageOpensReadOnlyFromMemory) {
  SQLite::Connection source;
  ASSERT_TRUE(source.Open(":memory:"));
  ASSERT_TRUE(source.Execute("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (42);"));
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(source.Handle(), "main", &size, 0);
  ASSERT_TRUE(bytes);
  std::string image(reinterpret_cast<char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);

  SQLite::Connection db;
  ASSERT_TRUE(db.OpenImage(image));
  EXPECT_EQ(OnlyValue(db), 42);
  EXPECT_FALSE(db.Execute("INSERT INTO t VALUES (1)"));
  EXPECT_EQ(db.FileName(), "") << "no file for the lines that name it";
  ASSERT_TRUE(db.OpenImage(image, "/game/template.db"));
  EXPECT_EQ(db.FileName(), "/game/template.db");
  db.Close();
  ASSERT_TRUE(db.Open(":memory:"));
  EXPECT_EQ(db.FileName(), "");
}

}  // namespace
