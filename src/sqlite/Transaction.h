#pragma once

namespace SQLite {

class Connection;

// "BEGIN;" on construction; "ROLLBACK;" on destruction unless Commit succeeded. Inside
// another transaction it is a part of that one (see Connection::Begin).
class Transaction {
public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // "COMMIT;" (or the release of a part). False when the transaction did not begin or
  // the commit failed, in which case the destructor still rolls back.
  bool Commit();

private:
  Connection& connection;
  bool began;
  bool committed = false;
};

}  // namespace SQLite
