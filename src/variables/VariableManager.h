#pragma once
#include <string>

#include "util/Singleton.h"
#include "variables/VariableCollector.h"

namespace SQLite {
class Connection;
}

namespace Variable {

// A play variable holding this word also sets the system variable of its photo flag.
inline constexpr const char* kPhotoWord = "フォト";

// The named integers of the play in progress, stored with every save slot and backlog
// snapshot under its play-data id.
class VariableManager : public Utility::Singleton<VariableManager> {
public:
  ~VariableManager() override = default;

  // The variables of a new play from the game database.
  void Initialize(SQLite::Connection& gameData);
  void Add(const std::string& name);
  void SetValue(const std::string& name, int value);
  int GetValue(const std::string& name) const;
  void Delete(SQLite::Connection& connection, int playDataId);
  // Replaces the id's rows, all or nothing.
  void Serialize(SQLite::Connection& connection, int playDataId);
  void Deserialize(SQLite::Connection& connection, int playDataId);

  VariableCollector<int> variables;
};

}  // namespace Variable
