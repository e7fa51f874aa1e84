#include "sqlite/InsertRow.h"

#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"

namespace SQLite {

std::int64_t InsertRow(Connection& connection, PreparedStatement* insert,
                       const std::function<bool(PreparedStatement&)>& bind) {
  if (!insert) return 0;
  Transaction transaction(connection);
  insert->Reset();
  if (!bind(*insert) || !insert->Execute()) return 0;
  const std::int64_t rowId = connection.LastInsertRowId();
  return transaction.Commit() ? rowId : 0;
}

}  // namespace SQLite
