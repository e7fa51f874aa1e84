#include "sqlite/Transaction.h"

#include "sqlite/Connection.h"

namespace SQLite {

Transaction::Transaction(Connection& connection) : connection(connection), began(connection.Begin()) {}

Transaction::~Transaction() {
  if (began && !committed) connection.Rollback();
}

bool Transaction::Commit() {
  if (began && !committed) committed = connection.Commit();
  return committed;
}

}  // namespace SQLite
