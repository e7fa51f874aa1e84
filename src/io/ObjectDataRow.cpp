/*
 * Moves ObjectDataRow values to and from table objectdata. Insert binds the fields to a prepared
 * INSERT run through SQLite::InsertRow. ReadAll selects the rows of one play-data id in id order
 * and fills one ObjectDataRow from each. Bind numbers and Get column indexes must follow the order
 * of the column lists in the SQL text.
 */
#include "io/ObjectDataRow.h"

#include <cstdio>

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/InsertRow.h"
#include "sqlite/PreparedStatement.h"

namespace IO {

std::int64_t ObjectDataRow::Insert(SQLite::Connection& connection) const {
  auto insert = connection.Prepare(
      "INSERT INTO objectdata (playdata_id, layer, type, name, alpha, x, y, faceindex, cheekindex, cheekvisible, "
      "offsetx, offsety, colorlefttop, colorleftbottom, colorrighttop, colorrightbottom) VALUES "
      "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  // The && chain stops at the first bind that fails and hands false to InsertRow.
  return SQLite::InsertRow(connection, insert.get(), [this](SQLite::PreparedStatement& statement) {
    // Colors bind as 64-bit, so a uint32 such as 0xFFFFFFFF is stored as 4294967295, not -1.
    return statement.BindInt(1, playDataId) && statement.BindInt(2, layer) && statement.BindText(3, type) &&
           statement.BindText(4, name) && statement.BindInt(5, alpha) && statement.BindInt(6, x) &&
           statement.BindInt(7, y) && statement.BindInt(8, faceIndex) && statement.BindInt(9, cheekIndex) &&
           statement.BindInt(10, cheekVisible) && statement.BindInt(11, offsetX) && statement.BindInt(12, offsetY) &&
           statement.BindInt64(13, colorLeftTop) && statement.BindInt64(14, colorLeftBottom) &&
           statement.BindInt64(15, colorRightTop) && statement.BindInt64(16, colorRightBottom);
  });
}

bool ObjectDataRow::ReadAll(SQLite::Connection& connection, int playDataId, std::vector<ObjectDataRow>& rows) {
  auto select = connection.Prepare(
      "SELECT layer, type, name, alpha, x, y, faceindex, cheekindex, cheekvisible, id, offsetx, offsety, "
      "colorlefttop, colorleftbottom, colorrighttop, colorrightbottom FROM objectdata WHERE playdata_id = ? ORDER BY id");
  // A failed prepare or bind is logged with the id and returns false, with `rows` untouched.
  if (!select || !select->BindInt(1, playDataId)) {
    char message[64];
    std::snprintf(message, sizeof message, "variable deserialize error(%d)", playDataId);
    Debug::DebugManager::Log(message);
    return false;
  }
  while (select->Step()) {
    ObjectDataRow row;
    // playdata_id is not selected; the argument fills it.
    row.playDataId = playDataId;
    select->GetInt(0, row.layer);
    select->GetText(1, row.type);
    select->GetText(2, row.name);
    select->GetInt(3, row.alpha);
    select->GetInt(4, row.x);
    select->GetInt(5, row.y);
    select->GetInt(6, row.faceIndex);
    select->GetInt(7, row.cheekIndex);
    select->GetInt(8, row.cheekVisible);
    // Column 9 is the row id, placed between cheekvisible and offsetx in the SELECT list. It
    // passes through a 32-bit unsigned temporary.
    std::uint32_t rowId = 0;
    select->GetInt64(9, rowId);
    row.id = rowId;
    select->GetInt(10, row.offsetX);
    select->GetInt(11, row.offsetY);
    select->GetInt64(12, row.colorLeftTop);
    select->GetInt64(13, row.colorLeftBottom);
    select->GetInt64(14, row.colorRightTop);
    select->GetInt64(15, row.colorRightBottom);
    rows.push_back(row);
  }
  // True also when no row matches. Rows are appended, so earlier contents of `rows` stay.
  return true;
}

}  // namespace IO
