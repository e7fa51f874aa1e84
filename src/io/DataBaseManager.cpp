#include "io/DataBaseManager.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <utility>
#include <vector>

#include "debug/DebugManager.h"
#include "io/ByteInversion.h"
#include "io/FileManager.h"
#include "platform/system/StartupTrace.h"
#include "platform/system/WallClock.h"
#include "io/LoosePath.h"
#include "io/PendingFile.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "util/TextUtility.h"

namespace IO {
namespace {

constexpr const char* kSaveDataNames[] = {"savedata.qzed", "sd.dat"};
// What SQLite keeps beside a database while it writes.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

const Setting::SystemSetting& System() { return Setting::SettingManager::GetInstance()->system; }

const char* SaveDataFileName() { return System().saveDataCrypt != 0 ? "sd.dat" : "savedata.qzed"; }

bool FileExists(const std::string& utf8Path) {
  struct stat info;
  return stat(utf8Path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& utf8Path) {
  std::size_t slash = utf8Path.rfind('/');
  return slash == std::string::npos ? "./" : utf8Path.substr(0, slash + 1);
}

// A copy in progress is named after the database followed by "." and six letters or digits.
bool IsCopyInProgress(const std::string& name, const std::string& database) {
  std::string replaced;
  return PendingFile::IsLeftOver(name, replaced) && replaced == database;
}

bool IsStaleCopy(std::string name) {
  for (const char* suffix : kCompanionSuffixes) {
    const std::string tail = suffix;
    if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
      name.resize(name.size() - tail.size());
      break;
    }
  }
  for (const char* database : kSaveDataNames)
    if (IsCopyInProgress(name, database)) return true;
  return false;
}

// Copies of a save database that a start left unfinished when it ended early.
void RemoveStaleCopies(const std::string& folder) {
  std::vector<std::string> stale;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (IsStaleCopy(entry->d_name)) stale.emplace_back(entry->d_name);
    closedir(dir);
  }
  for (const std::string& name : stale) {
    if (unlink((folder + name).c_str()) == 0)
      Debug::DebugManager::Log("Removed an unfinished copy of the save database: " + Utility::FromFileSystem(folder + name));
  }
}

// The template's bytes as a plain database; false when there is no template.
bool ReadTemplate(std::vector<std::uint8_t>& bytes) {
  if (!ReadLooseFile(FileManager::GetInstance()->GetPath(Executable) + SaveDataFileName(), bytes)) return false;
  if (System().saveDataCrypt != 0) InvertBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return true;
}

// The names of the tables, or false when the database cannot be read.
bool TableNames(SQLite::Connection& connection, std::set<std::string>& names) {
  auto statement = connection.Prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
  if (!statement) return false;
  while (statement->Step()) {
    std::string name;
    statement->GetText(0, name);
    names.insert(name);
  }
  return true;
}

// The tables that hold the saves, by play-data id.
constexpr const char* kPlayDataTables[] = {"playdata",      "playvariable", "objectdata", "accessorydata",
                                           "animationdata", "sounddata",    "effectdata", "waitingcommand"};

bool HoldsSaves(const std::string& table) {
  for (const char* name : kPlayDataTables)
    if (table == name) return true;
  return false;
}

std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The template's statements that make a table (the table first, then its indexes and
// triggers) and its rows; false, leaving the database as it was, when they cannot be run.
bool RemakeTable(SQLite::Connection& saved, const std::string& table) {
  auto statements = saved.Prepare(
      "SELECT sql FROM template.sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY type <> 'table'");
  if (!statements || !statements->BindText(1, table)) return false;
  std::vector<std::string> made;
  while (statements->Step()) {
    std::string sql;
    statements->GetText(0, sql);
    made.push_back(sql);
  }
  statements.reset();
  for (const std::string& sql : made)
    if (!saved.Execute(sql.c_str())) return false;
  return saved.Execute(("INSERT INTO main." + Quoted(table) + " SELECT * FROM template." + Quoted(table)).c_str());
}

// Columns of the tables of the saves whose values no load needs: the load never uses them,
// or does without them (a play without its box name shows its page in the "dialogue" box).
constexpr std::pair<const char*, const char*> kColumnsTheLoadDoesWithout[] = {
    {"playdata", "reserved"}, {"playdata", "spare1"}, {"playdata", "spare2"},
    {"playdata", "spare3"},   {"playdata", "spare4"}, {"playdata", "textboxname"},
};

bool LoadDoesWithout(const std::string& table, const std::string& column) {
  for (const auto& [owner, name] : kColumnsTheLoadDoesWithout)
    if (table == owner && column == name) return true;
  return false;
}

// A table that cannot be read counts as holding rows.
bool HoldsRows(SQLite::Connection& saved, const std::string& table) {
  auto row = saved.Prepare(("SELECT 1 FROM main." + Quoted(table) + " LIMIT 1").c_str());
  return !row || row->Step();
}

// A column that a table of the saves lacks, as the template declares it.
struct LostColumn {
  std::string table, name, type, defaultValue;
  bool hasDefault = false;
  bool key = false;
  bool tableHoldsRows = false;
};

std::string Described(const LostColumn& column) {
  return "the column " + column.name + " of the table " + column.table;
}

// Made again, the column would hold its default in every row saved before.
bool SavesNeed(const LostColumn& column) {
  return column.tableHoldsRows && !LoadDoesWithout(column.table, column.name);
}

// Adds the column with the template's declared type and default, which the rows held take.
bool AddColumn(SQLite::Connection& saved, const LostColumn& column) {
  std::string sql = "ALTER TABLE main." + Quoted(column.table) + " ADD COLUMN " + Quoted(column.name);
  if (!column.type.empty()) sql += " " + column.type;
  if (column.hasDefault) sql += " DEFAULT " + column.defaultValue;
  return saved.Execute(sql.c_str());
}

// The columns go back into the tables whose rows do without them. A table without rows is
// made again whole instead: rebuilt by hand without a column, it has most likely lost its
// key too, which the saves made later need (the accessory and animation rows point to the
// numbers objectdata gives its rows).
bool RemakeColumns(SQLite::Connection& saved, const std::vector<LostColumn>& lost) {
  std::set<std::string> remade;
  for (const LostColumn& column : lost) {
    if (column.tableHoldsRows) {
      if (!AddColumn(saved, column)) return false;
    } else if (remade.insert(column.table).second) {
      if (!saved.Execute(("DROP TABLE main." + Quoted(column.table)).c_str()) || !RemakeTable(saved, column.table))
        return false;
    }
  }
  return true;
}

// Makes the tables the save database lacks again from the template and mends the tables of
// the saves that lack columns, all or none; empty when they were made, else why not.
std::string RemakeTables(SQLite::Connection& saved, std::string_view templateImage,
                         const std::vector<std::string>& missing, const std::vector<LostColumn>& lost) {
  if (!saved.AttachImage("template", templateImage)) return "the template cannot be read: " + saved.LastError();
  bool made = true;
  {
    SQLite::Transaction transaction(saved);
    for (const std::string& table : missing) made = made && RemakeTable(saved, table);
    made = made && RemakeColumns(saved, lost) && transaction.Commit();
  }
  const std::string why = saved.LastError();
  saved.Execute("DETACH template;");
  return made ? std::string() : why;
}

bool HoldsColumn(SQLite::Connection& saved, const std::string& table, const std::string& column) {
  auto found = saved.Prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
  return found && found->BindText(1, table) && found->BindText(2, column) && found->Step();
}

// The template's columns of the table that the save database's table lacks. The names the
// save database holds are only compared with the template's, never put into a statement.
void AddLostColumns(SQLite::Connection& original, SQLite::Connection& saved, const std::string& table,
                    std::vector<LostColumn>& lost) {
  auto declared = original.Prepare(
      "SELECT name, type, dflt_value IS NOT NULL, ifnull(dflt_value, ''), pk FROM pragma_table_info(?)");
  if (!declared || !declared->BindText(1, table)) return;
  while (declared->Step()) {
    LostColumn column;
    column.table = table;
    int hasDefault = 0, key = 0;
    declared->GetText(0, column.name);
    declared->GetText(1, column.type);
    declared->GetInt(2, hasDefault);
    declared->GetText(3, column.defaultValue);
    declared->GetInt(4, key);
    column.hasDefault = hasDefault != 0;
    column.key = key != 0;
    if (HoldsColumn(saved, table, column.name)) continue;
    column.tableHoldsRows = HoldsRows(saved, table);
    lost.push_back(column);
  }
}

// A column made again would hold its default in every row saved before, and nothing would
// tell those saves from whole ones later: a lost column of a key, or one whose values the
// saves held need, makes the database one that cannot be used, so that it is kept as it is.
std::string LostColumnProblem(const std::vector<LostColumn>& lost, std::string& unreadable) {
  const LostColumn* worst = nullptr;
  for (const LostColumn& column : lost)
    if (column.key || (SavesNeed(column) && !worst)) worst = &column;
  if (!worst) return std::string();
  unreadable = "the save database lacks " + Described(*worst);
  return "it lacks " + Described(*worst) +
         (worst->key ? ", which is part of the table's key" : ", which the saves it holds need");
}

// Why an existing save database cannot be used, or empty when it can. A table it lacks
// beside whole tables of the saves is made again from the template and named in `remade`,
// and so is a column that a table of the saves lacks, described in `remadeColumns`, when no
// save it holds needs its values; one that lacks a table of the saves, a column of one's
// key or a column its saves need cannot be used. `unreadable` says why its saves cannot be
// read whole when it stays as it is.
std::string SaveDataProblem(const std::string& utf8Path, const std::vector<std::uint8_t>& templateBytes,
                            std::vector<std::string>& remade, std::vector<std::string>& remadeColumns,
                            std::string& unreadable) {
  struct stat info;
  if (stat(utf8Path.c_str(), &info) == 0 && info.st_size == 0) return "it is empty";
  // Opened for writing, so that a save cut short by an ended program is rolled back from
  // its journal before the check, as any later use would.
  SQLite::Connection saved;
  if (!saved.Open(utf8Path.c_str(), SQLite::Connection::kReadWrite)) return "it cannot be opened";
  auto check = saved.Prepare("PRAGMA integrity_check");
  std::string verdict;
  if (!check || !check->Step() || !check->GetText(0, verdict) || verdict != "ok")
    return "it fails the integrity check" + (verdict.empty() ? std::string() : " (" + verdict + ")");
  check.reset();
  SQLite::Connection original;
  std::set<std::string> expected, held;
  const std::string_view image(reinterpret_cast<const char*>(templateBytes.data()), templateBytes.size());
  if (!original.OpenImage(image) || !TableNames(original, expected)) return std::string();
  if (!TableNames(saved, held)) return "its tables cannot be read";
  std::vector<std::string> missing;
  for (const std::string& table : expected)
    if (held.count(table) == 0 && table.rfind("sqlite_", 0) != 0) missing.push_back(table);
  for (const std::string& table : missing)
    if (HoldsSaves(table)) return "it lacks the table " + table;
  std::vector<LostColumn> lost;
  for (const char* table : kPlayDataTables) AddLostColumns(original, saved, table, lost);
  if (std::string problem = LostColumnProblem(lost, unreadable); !problem.empty()) return problem;
  if (missing.empty() && lost.empty()) return std::string();
  if (std::string why = RemakeTables(saved, image, missing, lost); !why.empty()) {
    if (!lost.empty()) unreadable = "the save database lacks " + Described(lost.front());
    return "it lacks " + (missing.empty() ? Described(lost.front()) : "the table " + missing.front()) +
           ", which cannot be made again: " + why;
  }
  remade = missing;
  for (const LostColumn& column : lost) remadeColumns.push_back(Described(column));
  return std::string();
}

std::string DamagedName(const std::string& utf8Path) {
  char stamp[32];
  std::tm local{};
  Platform::ToLocalTime(Platform::WallClockSeconds(), local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = utf8Path + ".damaged-" + stamp;
  for (int n = 2; FileExists(name); ++n) name = utf8Path + ".damaged-" + stamp + "-" + std::to_string(n);
  return name;
}

// The damaged file is kept for recovery under a new name, with SQLite's companions, which
// must not meet the new database.
bool MoveAside(const std::string& utf8Path, const std::string& problem) {
  const std::string aside = DamagedName(utf8Path);
  if (std::rename(utf8Path.c_str(), aside.c_str()) != 0) {
    Debug::DebugManager::Log("The save database " + Utility::FromFileSystem(utf8Path) + " cannot be used: " + problem +
                             "; it cannot be moved aside either.");
    return false;
  }
  for (const char* suffix : kCompanionSuffixes)
    if (FileExists(utf8Path + suffix)) std::rename((utf8Path + suffix).c_str(), (aside + suffix).c_str());
  SyncFolderOf(utf8Path);
  Debug::DebugManager::Log("The save database cannot be used: " + problem + "; it was moved to " +
                           Utility::FromFileSystem(aside) + " and is made anew.");
  return true;
}

// A file of SQLite's whose database is gone is kept for recovery under a new name, or
// removed when it cannot be moved: left in place, a database made under that name would
// take the journal's pages in as its own.
void SetAsideOrphan(const std::string& utf8Path, const std::string& database) {
  const std::string said = "The file " + Utility::FromFileSystem(utf8Path) + " belongs to no save database, as " +
                           Utility::FromFileSystem(database) + " is gone: it ";
  const std::string aside = DamagedName(utf8Path);
  if (std::rename(utf8Path.c_str(), aside.c_str()) == 0) {
    SyncFolderOf(utf8Path);
    Debug::DebugManager::Log(said + "was moved to " + Utility::FromFileSystem(aside) +
                             ", so that no save database made anew takes it in.");
    return;
  }
  const std::string cause = std::strerror(errno);
  if (unlink(utf8Path.c_str()) == 0) {
    SyncFolderOf(utf8Path);
    Debug::DebugManager::Log(said + "cannot be moved aside (" + cause + ") and was removed.");
    return;
  }
  Debug::DebugManager::Log(said + "can be neither moved aside nor removed: " + std::strerror(errno) + ".");
}

// SQLite's files beside a save database of either name that is not there.
void SetAsideOrphans(const std::string& folder) {
  for (const char* name : kSaveDataNames) {
    const std::string database = folder + name;
    if (FileExists(database)) continue;
    for (const char* suffix : kCompanionSuffixes)
      if (FileExists(database + suffix)) SetAsideOrphan(database + suffix, database);
  }
}

void RemoveWithCompanions(const std::string& utf8Path) {
  unlink(utf8Path.c_str());
  for (const char* suffix : kCompanionSuffixes) unlink((utf8Path + suffix).c_str());
}

// A database that cannot even read its list of tables is not one.
bool Readable(SQLite::Connection& connection) {
  std::set<std::string> names;
  if (TableNames(connection, names)) return true;
  Debug::DebugManager::Log(connection.ErrorMessage());
  return false;
}

}  // namespace

DataBaseManager::DataBaseManager() = default;

DataBaseManager::~DataBaseManager() { CloseAll(); }

std::string DataBaseManager::GetSaveDataPath() const {
  return FileManager::GetInstance()->GetPath(Save) + SaveDataFileName();
}

void DataBaseManager::OpenGameData() {
  const bool inverted = System().gameDataCrypt != 0;
  const std::string path = FileManager::GetInstance()->GetPath(Executable) + (inverted ? "gd.dat" : "gamedata.qzed");
  const std::string problem = OpenGameDataAt(path, inverted);
  if (problem.empty()) return;
  gameData.Close();
  Debug::DebugManager::Log("The game database " + path + " cannot be read: " + problem +
                           "; the game goes on without its tables.");
}

// Why the game database cannot be used, or empty once it is open.
std::string DataBaseManager::OpenGameDataAt(const std::string& path, bool inverted) {
  bool opened = false;
  if (inverted) {
    std::vector<std::uint8_t> image;
    if (!ReadLooseFile(path, image)) return "it is missing";
    InvertBytes(image.data(), static_cast<std::uint32_t>(image.size()));
    opened = gameData.OpenImage(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  } else {
    const std::string file = ResolveLooseFile(path);
    if (file.empty()) return "it is missing";
    opened = gameData.Open(file.c_str(), SQLite::Connection::kReadOnly);
  }
  if (!opened) return "it cannot be opened";
  std::set<std::string> names;
  return TableNames(gameData, names) ? std::string() : gameData.ErrorMessage();
}

void DataBaseManager::OpenSaveData() {
  saveDataFailure.clear();
  // Looked at before the open, which rolls the write back and removes the journal. A
  // journal without its database is no one's (OpenOrMakeSaveData sets it aside).
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  saveDataWriteCutShort = FileExists(path) && FileExists(path + "-journal");
  OpenOrMakeSaveData();
  if (saveData.IsOpen()) return ReportUnwritable();
  // Why is said by the first save that finds it missing (EnsureSaveData).
  if (!saveDataFailure.empty()) Debug::DebugManager::Log("open save db error");
}

void DataBaseManager::OpenOrMakeSaveData() {
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  RemoveStaleCopies(FolderOf(path));
  SetAsideOrphans(FolderOf(path));
  unreadableSaves.clear();
  std::vector<std::uint8_t> templateBytes;
  const bool haveTemplate = ReadTemplate(templateBytes);
  if (FileExists(path)) {
    std::string unreadable;
    const std::string problem =
        haveTemplate ? SaveDataProblem(path, templateBytes, remadeTables, remadeColumns, unreadable) : std::string();
    ReportRemade(path);
    if (problem.empty() || !MoveAside(path, problem)) {
      unreadableSaves = unreadable;
      return OpenSaveDataAt(path);
    }
  }
  // Without a template the database is created empty, and made anew once one is there.
  if (!haveTemplate) return OpenSaveDataAt(path);
  // Beside the database's final name, under a temporary one.
  newSaveDataPath = WriteBeside(path, templateBytes);
  if (newSaveDataPath.empty()) {
    const char* cause = std::strerror(errno);
    saveDataFailure = "its folder " + Utility::FromFileSystem(FolderOf(path)) + " cannot be written: " + cause;
    return;
  }
  OpenSaveDataAt(newSaveDataPath);
}

void DataBaseManager::OpenSaveDataAt(const std::string& utf8Path) {
  if (!saveData.Open(utf8Path.c_str()) || !Readable(saveData)) {
    saveData.Close();
    Debug::DebugManager::Log("open save db error");
  }
}

void DataBaseManager::ReportRemade(const std::string& utf8Path) const {
  for (const std::string& column : remadeColumns)
    Debug::DebugManager::Log("The save database " + Utility::FromFileSystem(utf8Path) + " lacked " + column +
                             ": it was made again from the template, and the saves are kept.");
  if (remadeTables.empty()) return;
  std::string tables;
  for (const std::string& table : remadeTables) tables += (tables.empty() ? "" : ", ") + table;
  Debug::DebugManager::Log("The save database " + Utility::FromFileSystem(utf8Path) + " lacked the table " + tables +
                           ": it was made again from the template, and the saves are kept.");
}

// Said at the start, so that a player learns it before saving, not after.
void DataBaseManager::ReportUnwritable() {
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  const std::string folder = FolderOf(path);
  std::string unwritable;
  if (access(folder.c_str(), W_OK) != 0) {
    const char* cause = std::strerror(errno);
    unwritable = "The save folder " + Utility::FromFileSystem(folder) + " cannot be written: " + cause;
  } else if (saveData.IsReadOnly()) {
    unwritable =
        "The save database " + Utility::FromFileSystem(path) + " cannot be written: attempt to write a readonly database";
  }
  if (unwritable.empty()) return;
  Debug::DebugManager::Log(unwritable + "; nothing will be saved.");
  // Said once: the writes that fail for it say nothing more.
  saveData.QuietFailures();
}

bool DataBaseManager::CompleteSaveData() {
  if (newSaveDataPath.empty()) return false;
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  // Closed first, so that SQLite's journal never belongs to the temporary name.
  saveData.Close();
  const bool renamed = std::rename(newSaveDataPath.c_str(), path.c_str()) == 0;
  if (renamed) {
    SyncFolderOf(path);
    newSaveDataPath.clear();
  } else {
    const char* cause = std::strerror(errno);
    saveDataFailure = "it cannot be named " + Utility::FromFileSystem(path) + ": " + cause;
  }
  OpenSaveDataAt(renamed ? path : newSaveDataPath);
  return renamed;
}

bool DataBaseManager::EnsureSaveData() {
  if (!saveData.IsOpen() && !IsNewSaveData()) RetrySaveData();
  if (!saveData.IsOpen()) return Refuse();
  if (!IsNewSaveData()) return true;
  if (seedSaveData && !seedSaveData(saveData)) {
    saveDataFailure = SeedFailure();
    // The cause was said once, by the start's line that names the game database.
    if (!gameData.IsOpen()) toldSaveDataFailure = true;
  } else if (CompleteSaveData()) {
    return true;
  }
  return Refuse();
}

std::string DataBaseManager::SeedFailure() const {
  if (!gameData.IsOpen()) return "its system variables come from the game database, which cannot be read";
  return saveData.LastError().empty() ? std::string("its system variables cannot be read")
                                      : "its system variables cannot be written: " + saveData.LastError();
}

// A save database that a full disk or a folder that could not be written kept from being
// made at the start is made once there is room; one that is there but does not open is
// left to the player.
void DataBaseManager::RetrySaveData() {
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  if (FileExists(path)) {
    saveDataFailure = "it cannot be opened";
    return;
  }
  OpenOrMakeSaveData();
  // The history began as a copy of no database; it takes the new one's tables.
  if (saveData.IsOpen() && history.IsOpen() && !history.CopyFrom(saveData))
    Debug::DebugManager::Log("backup error.");
}

bool DataBaseManager::Refuse() {
  if (!toldSaveDataFailure)
    Debug::DebugManager::Log("The save database cannot be made (" + saveDataFailure +
                             "); nothing is saved until it is, and it is tried again before each save.");
  toldSaveDataFailure = true;
  return false;
}

void DataBaseManager::OpenHistory() {
  if (!history.Open(":memory:")) {
    Debug::DebugManager::Log("open history db error");
    return;
  }
  if (!history.CopyFrom(saveData)) Debug::DebugManager::Log("backup error.");
}

void DataBaseManager::OpenAll() {
  OpenGameData();
  OpenSaveData();
  OpenHistory();
  Platform::MarkStartupStep("databases");
}

// A save database made at this start and never completed is made again next time.
void DataBaseManager::CloseAll() {
  gameData.Close();
  saveData.Close();
  history.Close();
  if (!newSaveDataPath.empty()) RemoveWithCompanions(newSaveDataPath);
  newSaveDataPath.clear();
}

}  // namespace IO
