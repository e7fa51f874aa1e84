/*
 * Writes and reads one accessorydata row with prepared statements whose column order matches the
 * placeholders' numbers. When its statement cannot be prepared, Insert logs and returns 0;
 * otherwise it leaves executing the statement to InsertRow and only supplies the binding. Read
 * fills the row only after a first result step succeeds.
 */
#include "scenario/AccessoryRow.h"

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/InsertRow.h"
#include "sqlite/PreparedStatement.h"

namespace Scenario {

std::int64_t AccessoryRow::Insert(SQLite::Connection& connection) const {
  auto insert = connection.Prepare(
      "INSERT INTO accessorydata (playdata_id, objectdata_id, jumpfile, jumpblock, movex, movey, startx, starty) "
      "VALUES (?,?,?,?,?,?,?,?)");
  if (!insert) {
    Debug::DebugManager::Log("accessorydata serialize error(" + std::to_string(playDataId) + ")");
    return 0;
  }
  // Binding stops at the first failed bind, and the lambda's result tells InsertRow whether every
  // value was bound.
  return SQLite::InsertRow(connection, insert.get(), [this](SQLite::PreparedStatement& statement) {
    return statement.BindInt(1, playDataId) && statement.BindInt64(2, objectDataId) &&
           statement.BindText(3, jumpFile) && statement.BindText(4, jumpBlock) && statement.BindDouble(5, moveX) &&
           statement.BindDouble(6, moveY) && statement.BindInt(7, startX) && statement.BindInt(8, startY);
  });
}

bool AccessoryRow::Read(SQLite::Connection& connection, int playDataId, std::int64_t objectDataId,
                        AccessoryRow& row) {
  auto select = connection.Prepare(
      "SELECT jumpfile, jumpblock, movex, movey, startx, starty FROM accessorydata WHERE playdata_id = ? AND "
      "objectdata_id = ?");
  if (!select) {
    Debug::DebugManager::Log("accessory deserialize error(" + std::to_string(playDataId) + ")");
    return false;
  }
  // A failed bind or no matching row returns false without logging and leaves row untouched; only
  // the first matching row is read.
  if (!select->BindInt(1, playDataId) || !select->BindInt64(2, objectDataId) || !select->Step()) return false;
  row.playDataId = playDataId;
  row.objectDataId = objectDataId;
  select->GetText(0, row.jumpFile);
  select->GetText(1, row.jumpBlock);
  select->GetDouble(2, row.moveX);
  select->GetDouble(3, row.moveY);
  select->GetInt(4, row.startX);
  select->GetInt(5, row.startY);
  return true;
}

}  // namespace Scenario
