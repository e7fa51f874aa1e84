#pragma once
#include <functional>
#include <string>
#include <vector>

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
  // Opens the game database read-only; one that is missing or cannot be read is named in
  // one line with what is wrong, and stays closed.
  void OpenGameData();
  // Opens the save database. One that is missing, empty, lacks a table of the saves or
  // fails the integrity check is made anew from the template next to the executable; a
  // damaged one is first moved aside under a new name and kept. Another table it lacks is
  // made again from the template, with the template's rows, and the saves stay; so is a
  // column that a table of the saves lacks (with the template's default, or its whole table
  // when that holds no rows), unless it belongs to the table's key or the saves held need
  // its values, which makes the database a damaged one. A database made anew keeps a
  // temporary name until CompleteSaveData, so that a start that ends before it is seeded
  // makes it again the next time. SQLite's journal and companions of a save database that
  // is gone are moved aside first, each with a line: they belong to no database.
  void OpenSaveData();
  // Whether the save database's last write was cut short before its commit: SQLite's
  // journal lay beside it when OpenSaveData found it, and the write is rolled back.
  bool SaveDataWriteCutShort() const { return saveDataWriteCutShort; }
  // The tables the save database lacked at this start and that were made again.
  const std::vector<std::string>& RemadeTables() const { return remadeTables; }
  // Why the saves the open save database holds cannot be read whole (a table of the saves
  // lacks a column that could not be made again, and the database stayed); empty when they can.
  const std::string& UnreadableSaves() const { return unreadableSaves; }
  // True while the open save database was made at this start and is not yet complete.
  bool IsNewSaveData() const { return !newSaveDataPath.empty(); }
  // Gives the save database made at this start its own name, once it is seeded; false,
  // with the reason kept for SaveDataFailure, when it cannot.
  bool CompleteSaveData();
  // Makes the save database when it could not be made before (the disk was full, the
  // folder could not be written), seeds a save database made at this start (see
  // seedSaveData) and completes it; true when the open save database is complete, so
  // that what is written to it is kept. While it cannot be made, the first failure of
  // the run says so, unless the start named its cause: a game database that cannot be read
  // gives it no system variables.
  bool EnsureSaveData();
  // Why the save database is not complete, after EnsureSaveData failed.
  const std::string& SaveDataFailure() const { return saveDataFailure; }
  void OpenHistory();
  // The game database, the save database and the history, in that order.
  void OpenAll();
  void CloseAll();

  SQLite::Connection saveData;
  SQLite::Connection gameData;
  SQLite::Connection history;
  // Writes what a save database made at this start holds before it is complete; false
  // when that could not be written. Nothing to write when empty.
  std::function<bool(SQLite::Connection&)> seedSaveData;

private:
  std::string OpenGameDataAt(const std::string& path, bool inverted);
  void OpenSaveDataAt(const std::string& utf8Path);
  void OpenOrMakeSaveData();
  void ReportRemade(const std::string& utf8Path) const;
  void ReportUnwritable();
  void RetrySaveData();
  // Why a save database made at this start could not be seeded.
  std::string SeedFailure() const;
  // False, saying why at the first failure of the run.
  bool Refuse();

  std::string saveDataFailure;
  std::vector<std::string> remadeTables;
  // Each column made again, as "the column C of the table T".
  std::vector<std::string> remadeColumns;
  std::string unreadableSaves;
  bool toldSaveDataFailure = false;
  bool saveDataWriteCutShort = false;

  std::string newSaveDataPath;  // UTF-8, the temporary file of a save database made anew
};

}  // namespace IO
