#pragma once
#include <string>

#include "sqlite/Connection.h"
#include "util/Singleton.h"

namespace IO {

// The three databases: the player's save database, the product's read-only game
// database and the in-memory history database that starts as a copy of the save one.
class DataBaseManager : public Utility::Singleton<DataBaseManager> {
public:
  DataBaseManager();
  ~DataBaseManager() override;

  // The save database's path (cp932) in the save folder, whose levels it creates.
  std::string GetSaveDataPath() const;
  bool SaveDataExists() const;
  void OpenGameData();
  // Makes the save database from the template next to the executable when it is missing.
  void OpenSaveData();
  void OpenHistory();
  void CloseAll();

  SQLite::Connection saveData;
  SQLite::Connection gameData;
  SQLite::Connection history;
};

}  // namespace IO
