#pragma once
#include <string>

#include "util/Singleton.h"
#include "variables/VariableCollector.h"

namespace SQLite {
class Connection;
}

namespace Variable {

// Flags whose name holds one of these words keep a value above 1 once they have it.
inline constexpr const char* kCategoryWords[] = {"シーン回想", "辞書", "サブシナリオ"};

// The variables that outlive a play: named integers (unlock and ending flags) and named
// texts. Every name is seeded once from the game database; a write never adds a name.
class SystemVariableManager : public Utility::Singleton<SystemVariableManager> {
public:
  ~SystemVariableManager() override = default;

  // Seeds from the game database: its systemvariable and keyvalue rows and the flag
  // names of the glossary, event-graphic and sub-scenario tables. False when the
  // systemvariable rows cannot be read.
  bool Initialize(SQLite::Connection& gameData);
  // Replaces the save database's rows by the held variables, all or nothing; false for nothing.
  bool Serialize(SQLite::Connection& saveData);
  void Deserialize(SQLite::Connection& saveData);
  // After the save database lost the systemvariable or the keyvalue table and it was made
  // again empty: seeds the lost rows again from the game database, keeps the other table's,
  // and writes both. False when they cannot be seeded or written.
  bool SeedLostTable(SQLite::Connection& gameData, SQLite::Connection& saveData, bool variablesLost, bool textsLost);
  void Clear(SQLite::Connection& saveData);
  void RegisterTipsFlags(SQLite::Connection& gameData);
  void RegisterEventGraphicFlags(SQLite::Connection& gameData);
  void RegisterSubScenarioFlags(SQLite::Connection& gameData);

  void SetValue(const std::string& name, int value);
  int GetValue(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void SetString(const std::string& key, const std::string& text);
  std::string GetString(const std::string& key) const;

  VariableCollector<int> variables;
  VariableCollector<std::string> keyValues;

private:
  // Steps 1 to 4 of seeding, shared with Deserialize; false when systemvariable failed.
  bool LoadTables(SQLite::Connection& connection);
  void RegisterFlags(SQLite::Connection& gameData, const char* sql);
};

}  // namespace Variable
