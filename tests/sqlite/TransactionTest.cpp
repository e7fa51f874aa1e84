/*
 * Tests SQLite::Transaction on an in-memory table t holding one row. A transaction not committed
 * rolls back when it leaves scope. An inner transaction is a part of the outer one and is undone
 * by the outer rollback even after its own commit. A part rolled back undoes only itself and is
 * counted by RolledBackParts. A stray COMMIT through Execute ends the transaction, so later
 * statements and the outer Commit fail.
 */
#include "sqlite/Transaction.h"

#include <gtest/gtest.h>

#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace {

class TransactionOnMemory : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(":memory:"));
    ASSERT_TRUE(db.Execute("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1);"));
  }
  // Gives -1 when the count cannot be prepared or stepped, so a failed query is not taken for an
  // empty table.
  int Rows() {
    auto count = db.Prepare("SELECT count(*) FROM t");
    int n = -1;
    if (count && count->Step()) count->GetInt(0, n);
    return n;
  }
  SQLite::Connection db;
};

TEST_F(TransactionOnMemory, RollsBackUnlessCommitted) {
  {
    SQLite::Transaction transaction(db);
    ASSERT_TRUE(db.Execute("DELETE FROM t"));
    EXPECT_EQ(Rows(), 0);
  }
  EXPECT_EQ(Rows(), 1);
  {
    SQLite::Transaction transaction(db);
    ASSERT_TRUE(db.Execute("DELETE FROM t"));
    EXPECT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(Rows(), 0);
}

TEST_F(TransactionOnMemory, AnInnerTransactionIsAPartOfTheOuterOne) {
  {
    SQLite::Transaction outer(db);
    ASSERT_TRUE(db.Execute("DELETE FROM t"));
    // Declared after outer, so it is destroyed first, as a part must end before its transaction.
    SQLite::Transaction inner(db);
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (2)"));
    EXPECT_TRUE(inner.Commit());
    EXPECT_EQ(Rows(), 1);
  }
  EXPECT_EQ(Rows(), 1) << "the outer rollback undid the committed part too";
  auto value = db.Prepare("SELECT n FROM t");
  int n = 0;
  ASSERT_TRUE(value && value->Step() && value->GetInt(0, n));
  EXPECT_EQ(n, 1);
}

TEST_F(TransactionOnMemory, APartRolledBackUndoesOnlyItselfAndIsCounted) {
  SQLite::Transaction outer(db);
  ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (2)"));
  {
    // Its destructor rolls back only the delete, leaving row 1 and the inserted row 2.
    SQLite::Transaction part(db);
    ASSERT_TRUE(db.Execute("DELETE FROM t"));
  }
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(db.RolledBackParts(), 1);
  EXPECT_TRUE(outer.Commit());
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Rows(), 2);
}

TEST_F(TransactionOnMemory, NothingButTheOpenTransactionCommits) {
  {
    SQLite::Transaction outer(db);
    ASSERT_TRUE(db.Execute("DELETE FROM t"));
    // A stray commit of a part ends the transaction as a rollback; what runs after it
    // must not commit alone either.
    EXPECT_FALSE(db.Execute("COMMIT;"));
    EXPECT_FALSE(db.Execute("DELETE FROM t"));
    // The outer transaction was already ended by the stray COMMIT, so committing it fails and the
    // delete is not kept.
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(Rows(), 1);
  EXPECT_TRUE(db.Execute("DELETE FROM t")) << "outside a transaction statements commit as before";
  EXPECT_EQ(Rows(), 0);
}

}  // namespace
