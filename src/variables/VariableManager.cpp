#include "variables/VariableManager.h"

#include <cstdio>

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"

namespace Variable {
namespace {

bool DeletePlayRows(SQLite::Connection& connection, int playDataId) {
  auto statement = connection.Prepare("DELETE FROM playvariable WHERE playdata_id = ?");
  return statement && statement->BindInt(1, playDataId) && statement->Execute();
}

bool InsertRows(SQLite::Connection& connection, int playDataId, const VariableCollector<int>& variables) {
  auto statement = connection.Prepare("INSERT INTO playvariable (playdata_id, name, value) VALUES (?, ?, ?)");
  if (!statement) return false;
  for (const auto& [name, value] : variables) {
    statement->Reset();
    if (!statement->BindInt(1, playDataId) || !statement->BindText(2, name) || !statement->BindInt(3, value) ||
        !statement->Execute())
      return false;
  }
  return true;
}

void AddRows(SQLite::PreparedStatement& statement, VariableCollector<int>& variables) {
  while (statement.Step()) {
    std::string name;
    int value = 0;
    statement.GetText(0, name);
    statement.GetInt(1, value);
    variables.Add(name, value);
  }
}

}  // namespace

void VariableManager::Initialize(SQLite::Connection& gameData) {
  variables.Clear();
  // A game database that could not be opened was named when it was opened.
  if (!gameData.IsOpen()) return;
  auto statement = gameData.Prepare("SELECT name, value FROM playvariable");
  if (!statement) {
    gameData.LogFailure("the play variables of the game database cannot be read");
    return;
  }
  AddRows(*statement, variables);
}

void VariableManager::Add(const std::string& name) { variables.Add(name, 0); }

void VariableManager::SetValue(const std::string& name, int value) {
  if (int* held = variables.Find(name)) *held = value;
  if (Utility::FindMultiByte(name, kPhotoWord) == std::string::npos) return;
  if (auto* system = SystemVariableManager::GetInstance()) system->SetValue(Utility::ToPhotoFlagName(name), value);
}

int VariableManager::GetValue(const std::string& name) const {
  int value = 0;
  variables.Get(name, value);
  return value;
}

void VariableManager::Delete(SQLite::Connection& connection, int playDataId) {
  SQLite::Transaction transaction(connection);
  if (DeletePlayRows(connection, playDataId)) transaction.Commit();
}

// The slot's old rows go only together with the new ones.
void VariableManager::Serialize(SQLite::Connection& connection, int playDataId) {
  SQLite::Transaction transaction(connection);
  if (DeletePlayRows(connection, playDataId) && InsertRows(connection, playDataId, variables)) transaction.Commit();
}

void VariableManager::Deserialize(SQLite::Connection& connection, int playDataId) {
  variables.Clear();
  auto statement = connection.Prepare("SELECT name, value FROM playvariable WHERE playdata_id = ?");
  if (!statement || !statement->BindInt(1, playDataId)) {
    char message[64];
    std::snprintf(message, sizeof message, "variable deserialize error(%d)", playDataId);
    Debug::DebugManager::Log(message);
    return;
  }
  AddRows(*statement, variables);
}

}  // namespace Variable
