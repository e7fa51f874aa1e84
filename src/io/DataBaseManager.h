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
  // Opens the save database; the checks it runs read in their order in OpenOrMakeSaveData
  // and CheckSaveData. One that is missing is made anew from the template next to the
  // executable (none while the template cannot give one, see OpenTemplate: each save tries
  // again), and so is a damaged one, first moved aside under a new name with SQLite's
  // files beside it and kept: one that is empty, that SQLite finds is not a database or
  // fails its integrity check, or that lacks a table of the saves, or, in a table of the
  // saves holding rows, its key, a column of it, or a column the saves need that the template
  // gives no default. Another table it lacks is made again from the template, with the
  // template's rows, and the saves stay; so is a column that a table of the saves lacks (with
  // the template's default, or its whole table, key and all, when that holds no rows). One
  // that SQLite cannot read for another cause (another program holds it past a short wait,
  // a file beside it cannot be opened, I/O) is kept as it is with its companions and stays
  // closed, with one line; a save or a load tries it again (ReachSaveData). A database made
  // anew keeps a temporary name until CompleteSaveData, so that a start that ends before it
  // is seeded makes it again the next time. SQLite's files of a save database that is gone
  // are moved aside first, each with a line: they belong to no database; while one can be
  // neither moved nor removed, no database is made under that name in this run.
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
  // with the reason kept for SaveDataFailure, when it cannot. Opened again under that name,
  // one that cannot be read (another program took it the moment it had its name) is kept
  // closed as the start keeps one, and each save or load tries it again; it holds nothing of
  // the player's, so once it is reached it takes what this run writes, as any it made does.
  bool CompleteSaveData();
  // Makes the save database when it could not be made before (the disk was full, the
  // folder could not be written), seeds a save database made at this start (see
  // seedSaveData) and completes it; true when the open save database is complete, so
  // that what is written to it is kept. While it cannot be made, the first failure of
  // the run says so, unless the start named its cause: a game database that cannot be read
  // gives it no system variables. False for the whole run when the start could not read
  // the save database that is there: the options, voice switches, read marks and system
  // variables this run holds were not read from it, and never replace its own
  // (SaveDataRefusal). A save database that is there but kept unread since (KeptUnread) is
  // tried again first.
  bool EnsureSaveData();
  // For a save: RetryUnreadSaveData, then EnsureSaveData, but for a save database the start
  // could not read, which takes the saves once it is reached. True when a save can be
  // written into the open save database; else SaveDataOutOfReach says why.
  bool ReachSaveData();
  // For a load, and a save: a save database that is there and could not be read is read
  // again, with the start's checks, after a short wait on a lock; false while it still
  // cannot be (SaveDataOutOfReach says why).
  bool RetryUnreadSaveData();
  // SQLite's message for why the save database that is there cannot be read now, which is
  // kept as it is; empty once it is open, or when none is there.
  const std::string& KeptUnread() const { return keptUnread; }
  // Why the save database is not complete, after EnsureSaveData failed.
  const std::string& SaveDataFailure() const { return saveDataFailure; }
  // Why a save or a load cannot reach the save database, after ReachSaveData or
  // RetryUnreadSaveData failed: "the save database … cannot be read: database is locked",
  // or "the save database cannot be made: …".
  std::string SaveDataOutOfReach() const;
  // Why the options, read marks or system variables were not written, after EnsureSaveData
  // failed: "the save database cannot be made (…)", that the start could not read it, or as
  // SaveDataOutOfReach, why it cannot be read now.
  std::string SaveDataRefusal() const;
  // After EnsureSaveData failed: one line, "<what>: <SaveDataRefusal>". A cause that lasts the
  // run is said once: the start could not read the save database, which keeps its own; it
  // cannot be made, which its own line said (Refuse). Another program's lock is said each time.
  void TellRefusal(const std::string& what);
  // After a write into the open save database failed: one line, as its LogFailure says it; a
  // write kept out of a save database the start could not read, as TellRefusal says it.
  void TellNotWritten(const std::string& what);
  // The template's tables, read-only in memory in `image`: what a first run reads as the
  // player's options, voice switches and read marks. False, closed, when the template cannot
  // give a save database (it is missing or empty, SQLite finds it no database or damaged, or
  // it lacks a table the game reads), which one line says, naming its path.
  bool OpenTemplate(SQLite::Connection& image) const;
  void OpenHistory();
  // Whether the history holds the save database's tables, which it takes from the first
  // save database open in the run: until then it can keep no snapshot of the backlog.
  bool HistoryHasTables() const { return historyHasTables; }
  // The game database, the save database and the history, in that order.
  void OpenAll();
  void CloseAll();

  SQLite::Connection saveData;
  SQLite::Connection gameData;
  SQLite::Connection history;
  // Writes what a save database made in this run holds before it is complete; false
  // when that could not be written. Nothing to write when empty.
  std::function<bool(SQLite::Connection&)> seedSaveData;

private:
  std::string OpenGameDataAt(const std::string& path, bool inverted);
  void OpenSaveDataAt(const std::string& utf8Path);
  // False, closed, when it cannot be read (saveData.LastError() says why).
  bool ReadSaveDataAt(const std::string& utf8Path);
  void OpenOrMakeSaveData();
  void OpenFound(const std::string& utf8Path);
  void KeepUnread(const std::string& utf8Path, const std::string& cause);
  void RefuseToMake(const std::string& utf8Orphan);
  void ReportRemade(const std::string& utf8Path) const;
  void ReportUnwritable();
  void RetrySaveData();
  // The history starts as a copy of the save database.
  void CopyHistory();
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
  // SQLite's message for why the save database that is there could not be read at the last
  // try, while it is kept closed; and for why the start could not, for the whole run in
  // which the database open is that one.
  std::string keptUnread;
  std::string unreadAtStart;
  bool toldUnreadAtStart = false;
  // A file of SQLite's that belongs to no save database could be neither moved nor removed:
  // no save database is made in this run.
  bool makingRefused = false;
  bool historyHasTables = false;

  std::string newSaveDataPath;  // UTF-8, the temporary file of a save database made anew
};

}  // namespace IO
