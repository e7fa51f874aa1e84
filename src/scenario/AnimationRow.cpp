#include "scenario/AnimationRow.h"

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/InsertRow.h"
#include "sqlite/PreparedStatement.h"

namespace Scenario {

std::int64_t AnimationRow::Insert(SQLite::Connection& connection) const {
  auto insert = connection.Prepare(
      "INSERT INTO animationdata (playdata_id, layer, name, visible, loop, play, objectdata_id, animindex, upper, "
      "colorlefttop, colorleftbottom, colorrighttop, colorrightbottom) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
  return SQLite::InsertRow(connection, insert.get(), [this](SQLite::PreparedStatement& statement) {
    return statement.BindInt(1, playDataId) && statement.BindInt(2, layer) && statement.BindText(3, name) &&
           statement.BindInt(4, visible) && statement.BindInt(5, loop) && statement.BindInt(6, play) &&
           statement.BindInt64(7, objectDataId) && statement.BindInt(8, animIndex) && statement.BindInt(9, upper) &&
           statement.BindInt64(10, colorLeftTop) && statement.BindInt64(11, colorLeftBottom) &&
           statement.BindInt64(12, colorRightTop) && statement.BindInt64(13, colorRightBottom);
  });
}

bool AnimationRow::ReadAll(SQLite::Connection& connection, int playDataId, std::int64_t objectDataId,
                           std::vector<AnimationRow>& rows) {
  auto select = connection.Prepare(
      "SELECT layer, name, visible, loop, play, animindex, upper, colorlefttop, colorleftbottom, colorrighttop, "
      "colorrightbottom FROM animationdata WHERE playdata_id = ? AND objectdata_id = ? ORDER BY rowid");
  if (!select) {
    Debug::DebugManager::Log("animationdata deserialize error(" + std::to_string(playDataId) + ")");
    return false;
  }
  if (!select->BindInt(1, playDataId) || !select->BindInt64(2, objectDataId)) return false;
  bool read = false;
  while (select->Step()) {
    AnimationRow& row = rows.emplace_back();
    row.playDataId = playDataId;
    row.objectDataId = objectDataId;
    select->GetInt(0, row.layer);
    select->GetText(1, row.name);
    select->GetInt(2, row.visible);
    select->GetInt(3, row.loop);
    select->GetInt(4, row.play);
    select->GetInt(5, row.animIndex);
    select->GetInt(6, row.upper);
    select->GetInt64(7, row.colorLeftTop);
    select->GetInt64(8, row.colorLeftBottom);
    select->GetInt64(9, row.colorRightTop);
    select->GetInt64(10, row.colorRightBottom);
    read = true;
  }
  return read;
}

}  // namespace Scenario
