/*
 * Copies the template in as the save file, then opens and completes it and turns off synchronous
 * writes before the history database opens.
 */
#include "support/SaveDatabase.h"

#include <fstream>

#include "sqlite/PreparedStatement.h"
#include "support/LogText.h"

namespace TestSupport {

SaveDatabase::SaveDatabase() {
  // The template must be on disk before OpenSaveData reads it.
  std::ofstream(folder.ExecutableFile("savedata.qzed"), std::ios::binary) << ReadBytes(ORVANE_SAVE_TEMPLATE);
  databases.OpenSaveData();
  databases.CompleteSaveData();
  databases.saveData.Execute("PRAGMA synchronous = OFF");
  databases.OpenHistory();
}

std::string SaveDatabase::Log() const { return LogText(log); }

int SaveDatabase::Number(SQLite::Connection& db, const std::string& sql) {
  auto statement = db.Prepare(sql.c_str());
  int n = -1;
  // A failed prepare or a query with no row leaves -1.
  if (statement && statement->Step()) statement->GetInt(0, n);
  return n;
}

}  // namespace TestSupport
