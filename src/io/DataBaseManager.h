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
  void OpenGameData();
  // Opens the save database. One that is missing, empty, lacks a table of the template
  // or fails the integrity check is made anew from the template next to the executable;
  // a damaged one is first moved aside under a new name and kept. A database made anew
  // keeps a temporary name until CompleteSaveData, so that a start that ends before it
  // is seeded makes it again the next time.
  void OpenSaveData();
  // True while the open save database was made at this start and is not yet complete.
  bool IsNewSaveData() const { return !newSaveDataPath.empty(); }
  // Gives the save database made at this start its own name, once it is seeded.
  bool CompleteSaveData();
  void OpenHistory();
  void CloseAll();

  SQLite::Connection saveData;
  SQLite::Connection gameData;
  SQLite::Connection history;

private:
  void OpenSaveDataAt(const std::string& utf8Path);

  std::string newSaveDataPath;  // UTF-8, the temporary file of a save database made anew
};

}  // namespace IO
