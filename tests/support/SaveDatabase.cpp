#include "support/SaveDatabase.h"

#include <fstream>

#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"

namespace TestSupport {
namespace {

// The template is written by the tool once per process and copied after that.
void PlaceSaveTemplate(const GameFolder& folder) {
  static std::string bytes;
  const std::string path = folder.ExecutableFile("savedata.qzed");
  if (bytes.empty() && folder.WriteSaveTemplate("savedata.qzed", false)) {
    bytes = ReadFile(path);
    return;
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

SaveDatabase::SaveDatabase() {
  folder.settingManager->system.debugWindow = 1;
  debug.OpenWindow();
  PlaceSaveTemplate(folder);
  databases.OpenSaveData();
  databases.OpenHistory();
}

std::string SaveDatabase::Log() const { return debug.GetWindow() ? debug.GetWindow()->GetLog() : std::string(); }

int SaveDatabase::Number(SQLite::Connection& db, const std::string& sql) {
  auto statement = db.Prepare(sql.c_str());
  int n = -1;
  if (statement && statement->Step()) statement->GetInt(0, n);
  return n;
}

}  // namespace TestSupport
