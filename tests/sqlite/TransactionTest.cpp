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

TEST_F(TransactionOnMemory, InnerTransactionNeverCommitsTheOuterOne) {
  {
    SQLite::Transaction outer(db);
    ASSERT_TRUE(db.Execute("DELETE FROM t"));
    SQLite::Transaction inner(db);
    EXPECT_FALSE(inner.Commit());
  }
  EXPECT_EQ(Rows(), 1) << "the outer work was rolled back, not committed by the inner one";
}

}  // namespace
