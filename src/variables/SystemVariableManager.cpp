#include "variables/SystemVariableManager.h"

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "util/TextUtility.h"
#include "variables/UnlockState.h"

namespace Variable {
namespace {

bool HasCategoryWord(const std::string& name) {
  for (const char* word : kCategoryWords)
    if (Utility::FindMultiByte(name, word) != std::string::npos) return true;
  return false;
}

// Rows are written inside the caller's transaction; false at the first failure.
bool InsertVariables(SQLite::Connection& connection, const VariableCollector<int>& variables) {
  auto statement = connection.Prepare("INSERT INTO systemvariable (name, value) VALUES (?, ?)");
  if (!statement) return false;
  for (const auto& [name, value] : variables) {
    statement->Reset();
    if (!statement->BindText(1, name) || !statement->BindInt(2, value) || !statement->Execute()) return false;
  }
  return true;
}

bool InsertKeyValues(SQLite::Connection& connection, const VariableCollector<std::string>& keyValues) {
  auto statement = connection.Prepare("INSERT INTO keyvalue (key, value) VALUES (?, ?)");
  if (!statement) return false;
  for (const auto& [key, text] : keyValues) {
    statement->Reset();
    if (!statement->BindText(1, key) || !statement->BindText(2, text) || !statement->Execute()) return false;
  }
  return true;
}

bool DeleteRows(SQLite::Connection& connection) {
  return connection.Execute("delete from systemvariable") && connection.Execute("delete from keyvalue");
}

}  // namespace

bool SystemVariableManager::Initialize(SQLite::Connection& gameData) {
  if (!LoadTables(gameData)) {
    // A game database that could not be opened was named when it was opened.
    if (gameData.IsOpen()) Debug::DebugManager::Log("system_variable initialize error");
    return false;
  }
  RegisterTipsFlags(gameData);
  RegisterEventGraphicFlags(gameData);
  RegisterSubScenarioFlags(gameData);
  return true;
}

// A save database that is not open was named when it was opened, and what the run holds stays:
// what it was seeded with, as a first run (one made at this start that another program took at
// once, or one the start could neither read nor make).
void SystemVariableManager::Deserialize(SQLite::Connection& saveData) {
  if (!saveData.IsOpen()) return;
  if (!LoadTables(saveData))
    Debug::DebugManager::Log("The system variables cannot be read from the save database " +
                             Utility::FromFileSystem(saveData.FileName()) + ": " + saveData.LastError());
}

bool SystemVariableManager::SeedLostTable(SQLite::Connection& gameData, SQLite::Connection& saveData,
                                          bool variablesLost, bool textsLost) {
  const VariableCollector<int> keptVariables = variables;
  const VariableCollector<std::string> keptTexts = keyValues;
  const bool seeded = Initialize(gameData);
  if (!seeded || !variablesLost) variables = keptVariables;
  if (!seeded || !textsLost) keyValues = keptTexts;
  return seeded && Serialize(saveData);
}

bool SystemVariableManager::LoadTables(SQLite::Connection& connection) {
  variables.Clear();
  auto statement = connection.Prepare("SELECT name, value FROM systemvariable");
  if (!statement) return false;
  while (statement->Step()) {
    std::string name;
    int value = 0;
    statement->GetText(0, name);
    statement->GetInt(1, value);
    variables.Add(name, value);
  }
  auto keys = connection.Prepare("SELECT key, value from keyvalue");
  while (keys && keys->Step()) {
    std::string key, text;
    keys->GetText(0, key);
    keys->GetText(1, text);
    keyValues.Add(key, text);
  }
  return true;
}

void SystemVariableManager::RegisterFlags(SQLite::Connection& gameData, const char* sql) {
  auto statement = gameData.Prepare(sql);
  if (!statement) {
    Debug::DebugManager::Log("system_variable initialize error");
    return;
  }
  while (statement->Step()) {
    std::string name;
    statement->GetText(0, name);
    variables.Add(name, Locked);
  }
}

void SystemVariableManager::RegisterTipsFlags(SQLite::Connection& gameData) {
  RegisterFlags(gameData, "select variablename from tips");
}

void SystemVariableManager::RegisterEventGraphicFlags(SQLite::Connection& gameData) {
  RegisterFlags(gameData, "select event_name from special_eventgraphic");
}

void SystemVariableManager::RegisterSubScenarioFlags(SQLite::Connection& gameData) {
  RegisterFlags(gameData, "SELECT flag_name FROM special_subscenario_item");
}

void SystemVariableManager::Clear(SQLite::Connection& saveData) {
  SQLite::Transaction transaction(saveData);
  if (DeleteRows(saveData)) transaction.Commit();
}

// The old rows go only together with the new ones: any failure rolls everything back.
bool SystemVariableManager::Serialize(SQLite::Connection& saveData) {
  SQLite::Transaction transaction(saveData);
  return DeleteRows(saveData) && InsertVariables(saveData, variables) && InsertKeyValues(saveData, keyValues) &&
         transaction.Commit();
}

void SystemVariableManager::SetValue(const std::string& name, int value) {
  int* held = variables.Find(name);
  if (!held) return;
  if (HasCategoryWord(name) && *held > 1) return;
  *held = value;
}

int SystemVariableManager::GetValue(const std::string& name) const {
  int value = 0;
  variables.Get(name, value);
  return value;
}

bool SystemVariableManager::Exists(const std::string& name) const { return variables.Exists(name); }

void SystemVariableManager::SetString(const std::string& key, const std::string& text) {
  if (std::string* held = keyValues.Find(key)) *held = text;
}

std::string SystemVariableManager::GetString(const std::string& key) const {
  std::string text;
  keyValues.Get(key, text);
  return text;
}

}  // namespace Variable
