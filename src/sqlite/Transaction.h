#pragma once

namespace SQLite {

class Connection;

// "BEGIN;" on construction; "ROLLBACK;" on destruction unless Commit succeeded.
class Transaction {
public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // "COMMIT;". False when the transaction did not begin or the commit failed, in which
  // case the destructor still rolls back.
  bool Commit();

private:
  Connection& connection;
  bool began;
  bool committed = false;
};

}  // namespace SQLite
