/*
 * Removes, looks up, writes and restores play data held under a play-data id across eight tables;
 * quick saves use ids 100 to 200 and backlog snapshots 500 and above. Each delete runs in a
 * transaction of its own through RunDelete, and RunEvery runs one per table while keeping the
 * cause to report. SaveObjects gives each stage object to the first StageKind that matches it.
 * LoadPlayData clears the screen, then restores pending commands, save parts and objects before
 * resuming the screen.
 */
#include "io/PlayDataSerializer.h"

#include <cstddef>
#include <string>

#include "io/IPendingCommands.h"
#include "io/IPlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/SavePart.h"
#include "io/StageKind.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"

namespace IO {
namespace {

constexpr int kFirstQuickSave = 100;
// Inclusive: the range delete covers the 101 ids 100 through 200.
constexpr int kLastQuickSave = 200;
constexpr int kFirstSnapshot = 500;

// The eight play-data tables in their order.
constexpr const char* kDeleteSlot[] = {
    "delete from playdata where id = ?",           "delete from playvariable where playdata_id = ?",
    "delete from objectdata where playdata_id = ?", "delete from accessorydata where playdata_id = ?",
    "delete from animationdata where playdata_id = ?", "delete from sounddata where playdata_id = ?",
    "delete from effectdata where playdata_id = ?", "delete from waitingcommand where playdata_id = ?",
};
constexpr const char* kDeleteQuickSaves[] = {
    "delete from playdata where id >= ? and id <= ?",
    "delete from playvariable where playdata_id >= ? and playdata_id <= ?",
    "delete from objectdata where playdata_id >= ? and playdata_id <= ?",
    "delete from accessorydata where playdata_id >= ? and playdata_id <= ?",
    "delete from animationdata where playdata_id >= ? and playdata_id <= ?",
    "delete from sounddata where playdata_id >= ? and playdata_id <= ?",
    "delete from effectdata where playdata_id >= ? and playdata_id <= ?",
    "delete from waitingcommand where playdata_id >= ? and playdata_id <= ?",
};
constexpr const char* kDeleteHistory[] = {
    "delete from playdata where id >= ?",           "delete from playvariable where playdata_id >= ?",
    "delete from objectdata where playdata_id >= ?", "delete from accessorydata where playdata_id >= ?",
    "delete from animationdata where playdata_id >= ?", "delete from sounddata where playdata_id >= ?",
    "delete from effectdata where playdata_id >= ?", "delete from waitingcommand where playdata_id >= ?",
};

// Runs one statement in a transaction of its own once its parameters are bound. One that
// cannot be prepared leaves its cause on the connection, for the caller's line.
template <class Bind>
bool RunDelete(SQLite::Connection& connection, const char* sql, Bind bind) {
  // Prepared before the transaction starts, so a statement that cannot be prepared opens none.
  auto statement = connection.Prepare(sql);
  if (!statement) return false;
  SQLite::Transaction transaction(connection);
  bind(*statement);
  // Commit runs only when Execute succeeded.
  return statement->Execute() && transaction.Commit();
}

// Runs every statement whatever the results, but for another program's lock, which ends the
// run at the statement that met it: each one after it would only wait for the lock again.
// False when one failed, with the lock's cause kept on the connection, or else the first
// failure's, which each statement's own transaction clears.
template <std::size_t N, class Run>
bool RunEvery(SQLite::Connection& connection, const char* const (&statements)[N], Run run) {
  std::string firstCause;
  bool succeeded = true;
  for (const char* sql : statements) {
    // For example, with no lock, failures at the second and fifth tables still let all eight run,
    // and the second's cause is reported. A lock at the third returns at once, and the last five
    // tables are never touched.
    if (run(sql)) continue;
    if (connection.FoundLocked()) return false;
    if (succeeded) firstCause = connection.LastError();
    succeeded = false;
  }
  if (!succeeded) connection.NoteFailure(firstCause);
  return succeeded;
}

}  // namespace

bool PlayDataSerializer::DeleteRows(SQLite::Connection& connection, const char* sql, int playDataId) {
  // Binds the id to parameter 1, the only '?' in each statement of kDeleteSlot and kDeleteHistory.
  return RunDelete(connection, sql, [&](SQLite::PreparedStatement& statement) { statement.BindInt(1, playDataId); });
}

bool PlayDataSerializer::DeleteQuickSaveRows(SQLite::Connection& connection, const char* sql) {
  return RunDelete(connection, sql, [](SQLite::PreparedStatement& statement) {
    statement.BindInt(1, kFirstQuickSave);
    statement.BindInt(2, kLastQuickSave);
  });
}

bool PlayDataSerializer::DeleteSlot(SQLite::Connection& connection, int playDataId) {
  return RunEvery(connection, kDeleteSlot, [&](const char* sql) { return DeleteRows(connection, sql, playDataId); });
}

bool PlayDataSerializer::DeleteQuickSaves(SQLite::Connection& connection) {
  return RunEvery(connection, kDeleteQuickSaves, [&](const char* sql) { return DeleteQuickSaveRows(connection, sql); });
}

bool PlayDataSerializer::DeleteHistory(SQLite::Connection& connection) {
  // Passes 500 as the id; with the '>=' statements this removes every snapshot row.
  return RunEvery(connection, kDeleteHistory,
                  [&](const char* sql) { return DeleteRows(connection, sql, kFirstSnapshot); });
}

SlotHolds PlayDataSerializer::Find(SQLite::Connection& connection, int playDataId) {
  if (!connection.IsOpen()) return SlotHolds::Nothing;
  auto select = connection.Prepare("select id from playdata where id = ? ");
  // A prepare or bind failure means nothing is known of the slot, hence Unread.
  if (!select || !select->BindInt(1, playDataId)) return SlotHolds::Unread;
  if (select->Step()) return SlotHolds::Save;
  // Step is false both when no row exists and on an error; Failed tells the two apart.
  return select->Failed() ? SlotHolds::Unread : SlotHolds::Nothing;
}

bool PlayDataSerializer::SaveObjects(SQLite::Connection& connection, int playDataId, IPlayScreen& screen) {
  // Ranked once and reused for every object the visit hands over.
  const std::vector<StageKind> kinds = StageKindsByRank();
  bool written = true;
  screen.VisitStage([&](Objects::Object& object, int layer) {
    // Once one object fails, the rest of the visit does nothing, so false stays.
    if (!written) return;
    for (const StageKind& kind : kinds) {
      // Only the first matching kind is used; one that matches but has no save writer leaves the
      // object unwritten without failing.
      if (!kind.matches || !kind.matches(object, layer)) continue;
      if (kind.save) written = kind.save(object, connection, playDataId, layer);
      return;
    }
  });
  return written;
}

void PlayDataSerializer::LoadObjects(SQLite::Connection& connection, int playDataId, IPlayScreen& screen) {
  std::vector<ObjectDataRow> rows;
  ObjectDataRow::ReadAll(connection, playDataId, rows);
  for (const ObjectDataRow& row : rows)
    if (auto load = StageKindRegistry::Find(row.type).load) load(row, screen, connection, playDataId);
  // Kinds with tables of their own load after all objectdata rows, in rank order.
  for (const StageKind& kind : StageKindsByRank())
    if (kind.loadAll) kind.loadAll(connection, playDataId, screen);
}

bool PlayDataSerializer::LoadPlayData(IPlayScreen& screen, int playDataId, SQLite::Connection& connection) {
  // The conductor and stage are reset before anything is read, so the load starts from a cleared
  // stage.
  screen.ResetConductor();
  screen.ClearStage();
  // Pending commands come back before the save parts and objects.
  if (IPendingCommands* pending = screen.GetPendingCommands()) pending->LoadPending(connection, playDataId);
  for (const SavePart& part : SavePartsInOrder())
    if (part.load) part.load(connection, playDataId);
  LoadObjects(connection, playDataId, screen);
  screen.ResumeAfterLoad();
  return true;
}

}  // namespace IO
