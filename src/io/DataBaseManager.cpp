#include "io/DataBaseManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "debug/DebugManager.h"
#include "io/ByteInversion.h"
#include "io/FileManager.h"
#include "platform/system/Folders.h"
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
// How long a statement on the save database waits for another program's lock to pass (a
// backup tool, the sqlite3 shell between two statements) before it fails as locked.
constexpr int kLockWaitMilliseconds = 2000;

const Setting::SystemSetting& System() { return Setting::SettingManager::GetInstance()->system; }

const char* SaveDataFileName() { return System().saveDataCrypt != 0 ? "sd.dat" : "savedata.qzed"; }

bool FileExists(const std::string& utf8Path) {
  const Platform::AsDataFolderOwner owner(utf8Path);
  struct stat info;
  return stat(utf8Path.c_str(), &info) == 0;
}

// Whether a name is taken in its folder, by a file, a folder or a link, also one that leads
// nowhere. A name that cannot be looked up (its folder cannot be read) counts as taken.
bool Present(const std::string& utf8Path) {
  const Platform::AsDataFolderOwner owner(utf8Path);
  struct stat info;
  return lstat(utf8Path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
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

// The template's path (cp932), next to the executable.
std::string TemplatePath() { return FileManager::GetInstance()->GetPath(Executable) + SaveDataFileName(); }

// The template's bytes as a plain database with the rollback journal, whatever journal its
// file was left with; empty, or why they cannot be read ("it is missing").
std::string ReadTemplate(std::vector<std::uint8_t>& bytes) {
  std::string why;
  if (!ReadLooseFile(TemplatePath(), bytes, why)) return why;
  if (System().saveDataCrypt != 0) InvertBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  SQLite::ToRollbackJournal(bytes);
  return std::string();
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
  return !statement->Failed();
}

// What a first run reads from the template (the options, the voice switches and the read
// marks) and the tables of the system variables, which it seeds.
constexpr const char* kSystemTables[] = {"systemdata", "charactervoicedata", "alreadyreaddata", "systemvariable",
                                         "keyvalue"};

// The tables that hold the saves, by play-data id.
constexpr const char* kPlayDataTables[] = {"playdata",      "playvariable", "objectdata", "accessorydata",
                                           "animationdata", "sounddata",    "effectdata", "waitingcommand"};

// What SQLite's integrity check finds wrong with the database, or empty when it passes.
std::string Damage(SQLite::Connection& connection) {
  auto check = connection.Prepare("PRAGMA integrity_check");
  std::string verdict;
  if (check && check->Step() && check->GetText(0, verdict) && verdict == "ok") return std::string();
  if (!check || check->Failed()) return connection.LastError();
  return "it fails the integrity check" + (verdict.empty() ? std::string() : " (" + verdict + ")");
}

// The tables the game reads that the template lacks, as "it lacks the table …", or empty.
std::string LackedTables(const std::set<std::string>& names) {
  const std::set<std::string, SQLite::NameLess> held(names.begin(), names.end());
  std::vector<std::string> lacked;
  const auto lack = [&](const char* table) {
    if (held.count(table) == 0) lacked.emplace_back(table);
  };
  std::for_each(std::begin(kSystemTables), std::end(kSystemTables), lack);
  std::for_each(std::begin(kPlayDataTables), std::end(kPlayDataTables), lack);
  if (lacked.empty()) return std::string();
  std::string list;
  for (const std::string& table : lacked) list += (list.empty() ? "" : ", ") + table;
  return (lacked.size() == 1 ? "it lacks the table " : "it lacks the tables ") + list;
}

// The template's bytes opened read-only in memory in `image`; why they cannot give a save
// database, or empty.
std::string OpenTemplateImage(const std::vector<std::uint8_t>& bytes, SQLite::Connection& image) {
  if (bytes.empty()) return "it is empty";
  if (!image.OpenImage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       Utility::ToUtf8(TemplatePath())))
    return image.LastError();
  if (std::string damage = Damage(image); !damage.empty()) return damage;
  std::set<std::string> names;
  if (!TableNames(image, names)) return image.LastError();
  return LackedTables(names);
}

// The template opened read-only in memory in `image`; why it cannot give a save database, or
// empty.
std::string OpenTemplateImage(SQLite::Connection& image) {
  std::vector<std::uint8_t> bytes;
  if (std::string why = ReadTemplate(bytes); !why.empty()) return why;
  return OpenTemplateImage(bytes, image);
}

bool GivesSaveData(const std::vector<std::uint8_t>& templateBytes) {
  SQLite::Connection image;
  return OpenTemplateImage(templateBytes, image).empty();
}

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

std::string Lower(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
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
  if (statements->Failed()) return false;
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

// Whether a table holds rows, in `holds`; false when it cannot be read.
bool ReadHoldsRows(SQLite::Connection& saved, const std::string& table, bool& holds) {
  auto row = saved.Prepare(("SELECT 1 FROM main." + Quoted(table) + " LIMIT 1").c_str());
  if (!row) return false;
  holds = row->Step();
  return !row->Failed();
}

// A column of the template that a table of the saves lacks, as the template declares it; or,
// when `keyOnly`, one the table has, but not as (part of) its key as the template has it.
struct LostColumn {
  std::string table, name, type, defaultValue;
  bool hasDefault = false;
  bool key = false;  // the template's key holds it
  bool keyOnly = false;
  bool tableHoldsRows = false;
};

std::string Described(const LostColumn& column) {
  return (column.keyOnly ? "the key " : "the column ") + column.name + " of the table " + column.table;
}

// Added back, the column would hold in every row saved before the default the template
// declares for it: the template says what those rows hold. Without a default it would hold
// nothing, and only the columns whose values no load needs may.
bool SavesNeed(const LostColumn& column) {
  return column.tableHoldsRows && !column.hasDefault && !LoadDoesWithout(column.table, column.name);
}

// Adds the column with the template's declared type and default, which the rows held take.
bool AddColumn(SQLite::Connection& saved, const LostColumn& column) {
  std::string sql = "ALTER TABLE main." + Quoted(column.table) + " ADD COLUMN " + Quoted(column.name);
  if (!column.type.empty()) sql += " " + column.type;
  if (column.hasDefault) sql += " DEFAULT " + column.defaultValue;
  return saved.Execute(sql.c_str());
}

// The columns go back into the tables whose rows do without them. A table without rows is
// made again whole instead, its key with it, which the saves made later need (the accessory
// and animation rows point to the numbers objectdata gives its rows).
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

// A table's columns, by name in lower case, each with its place in the table's key (0 when
// it is not in it); false when they cannot be read.
bool ReadColumns(SQLite::Connection& connection, const std::string& table, std::map<std::string, int>& columns) {
  auto info = connection.Prepare("SELECT name, pk FROM pragma_table_info(?)");
  if (!info || !info->BindText(1, table)) return false;
  while (info->Step()) {
    std::string name;
    int key = 0;
    info->GetText(0, name);
    info->GetInt(1, key);
    columns[Lower(name)] = key;
  }
  return !info->Failed();
}

// Whether a table's key, if it has one, is its row id (`id INTEGER PRIMARY KEY`): any other
// key (`id INT PRIMARY KEY`, `id INTEGER PRIMARY KEY DESC`, a key of two columns) has an index
// of its own, and an insert that gives no id leaves it empty; false when that cannot be read.
bool ReadRowIdKey(SQLite::Connection& connection, const std::string& table, bool& rowId) {
  auto indexes = connection.Prepare("SELECT count(*) FROM pragma_index_list(?) WHERE origin = 'pk'");
  int others = 0;
  if (!indexes || !indexes->BindText(1, table) || !indexes->Step() || !indexes->GetInt(0, others)) return false;
  rowId = others == 0;
  return true;
}

// The template's columns of the table that the save database's table lacks, and those of
// the template's key that are not its key (a table rebuilt without its key, or with one that
// is not its row id as the template's is). The names the save database holds are only
// compared with the template's, never put into a statement. False when the save database's
// table cannot be read.
bool AddLostColumns(SQLite::Connection& original, SQLite::Connection& saved, const std::string& table,
                    std::vector<LostColumn>& lost) {
  std::map<std::string, int> held;
  bool heldRowId = true, declaredRowId = true;
  if (!ReadColumns(saved, table, held) || !ReadRowIdKey(saved, table, heldRowId)) return false;
  if (!ReadRowIdKey(original, table, declaredRowId)) return true;
  auto declared = original.Prepare(
      "SELECT name, type, dflt_value IS NOT NULL, ifnull(dflt_value, ''), pk FROM pragma_table_info(?)");
  if (!declared || !declared->BindText(1, table)) return true;
  bool rowsRead = false, rows = false;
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
    const auto found = held.find(Lower(column.name));
    if (found != held.end() && (key == 0 || (found->second == key && heldRowId == declaredRowId))) continue;
    column.keyOnly = found != held.end();
    if (!rowsRead && !ReadHoldsRows(saved, table, rows)) return false;
    rowsRead = true;
    column.tableHoldsRows = rows;
    lost.push_back(column);
  }
  return true;
}

// In a table holding rows, a lost column of the key or a lost key, which no row can be
// given again, or a column the saves need that the template gives no default makes the
// database one that cannot be used, so that it is kept as it is; a lost key first.
std::string LostColumnProblem(const std::vector<LostColumn>& lost, std::string& unreadable) {
  const LostColumn* worst = nullptr;
  for (const LostColumn& column : lost) {
    if (!column.tableHoldsRows) continue;
    if (column.key) {
      worst = &column;
      break;
    }
    if (SavesNeed(column) && !worst) worst = &column;
  }
  if (!worst) return std::string();
  unreadable = "the save database lacks " + Described(*worst);
  const char* why = worst->keyOnly ? ", which the saves made later need"
                    : worst->key   ? ", which is part of the table's key"
                                   : ", which the saves it holds need";
  return "it lacks " + Described(*worst) + why;
}

// What the start's checks found in a save database that is there.
struct Verdict {
  enum Kind {
    kSound,      // opened, with what it lacked made again
    kDamaged,    // moved aside and made anew; `why` says what is wrong ("it lacks the table objectdata")
    kUnread,     // SQLite could not read it for another cause: kept as it is, closed; `why` is SQLite's message
    kUnmended,   // sound, but what it lacks cannot be made again now: kept and used as it is; `why` says so
  };
  Kind kind = kSound;
  std::string why;
};

// A read of the save database that failed: the file is damaged only when SQLite found it so.
Verdict ReadFailed(const SQLite::Connection& saved, const std::string& damage) {
  if (saved.FoundDamage()) return {Verdict::kDamaged, damage};
  return {Verdict::kUnread, saved.LastError()};
}

// What the start made again in a save database that is there, and why its saves cannot be
// read whole when what it lacks could not be made again.
struct Mended {
  std::vector<std::string> tables;
  std::vector<std::string> columns;  // "the column C of the table T"
  std::string unreadable;
};

// The start's checks of a save database that is there (step 4 of OpenOrMakeSaveData), in the
// order they run. A file that SQLite read and found damaged, or that lacks what its saves
// need, cannot be used; a read that fails for any other cause (busy or locked, cannot open,
// permission, I/O) leaves it unread; what a sound one lacks beside whole saves is made again
// from the template.
Verdict CheckSaveData(const std::string& utf8Path, const std::vector<std::uint8_t>& templateBytes, Mended& mended) {
  // 4.1 An empty file is no database.
  struct stat info;
  if (stat(utf8Path.c_str(), &info) == 0 && info.st_size == 0) return {Verdict::kDamaged, "it is empty"};
  // 4.2 Opened for writing, so that a save cut short by an ended program is rolled back from
  // its journal before the check, as any later use would; a lock is waited on for a moment.
  SQLite::Connection saved;
  if (!saved.TryOpen(utf8Path.c_str(), SQLite::Connection::kReadWrite)) return {Verdict::kUnread, saved.LastError()};
  saved.WaitForLocks(kLockWaitMilliseconds);
  // 4.3 SQLite's integrity check.
  auto check = saved.Prepare("PRAGMA integrity_check");
  std::string verdict;
  if (!check || !check->Step()) {
    if (check && !check->Failed()) return {Verdict::kDamaged, "it fails the integrity check"};
    return ReadFailed(saved, "it fails the integrity check");
  }
  if (!check->GetText(0, verdict) || verdict != "ok") {
    const std::string problems = verdict.empty() ? std::string() : " (" + verdict + ")";
    return {Verdict::kDamaged, "it fails the integrity check" + problems};
  }
  check.reset();
  // 4.4 Its tables against the template's: a table of the saves it lacks makes it one that
  // cannot be used; another is made again.
  SQLite::Connection original;
  std::set<std::string> expected, held;
  const std::string_view image(reinterpret_cast<const char*>(templateBytes.data()), templateBytes.size());
  if (!original.OpenImage(image) || !TableNames(original, expected)) return {};
  if (!TableNames(saved, held)) return ReadFailed(saved, "its tables cannot be read");
  std::vector<std::string> missing;
  for (const std::string& table : expected)
    if (held.count(table) == 0 && table.rfind("sqlite_", 0) != 0) missing.push_back(table);
  for (const std::string& table : missing)
    if (HoldsSaves(table)) return {Verdict::kDamaged, "it lacks the table " + table};
  // 4.5 The columns and the key of each table of the saves against the template's (see
  // LostColumnProblem and RemakeColumns).
  std::vector<LostColumn> lost;
  for (const char* table : kPlayDataTables)
    if (!AddLostColumns(original, saved, table, lost))
      return ReadFailed(saved, std::string("its table ") + table + " cannot be read");
  if (std::string problem = LostColumnProblem(lost, mended.unreadable); !problem.empty())
    return {Verdict::kDamaged, problem};
  if (missing.empty() && lost.empty()) return {};
  // 4.6 What it lacks is made again, all or none. When that cannot be done now, it is kept as
  // it is: closed while another program holds it, else used as it is, the saves that lack a
  // column refused a load.
  if (std::string why = RemakeTables(saved, image, missing, lost); !why.empty()) {
    const std::string lacks =
        "lacks " + (missing.empty() ? Described(lost.front()) : "the table " + missing.front()) +
        ", which cannot be made again: " + why;
    if (saved.FoundDamage()) return {Verdict::kDamaged, "it " + lacks};
    if (saved.FoundLocked()) return {Verdict::kUnread, why};
    if (!lost.empty()) mended.unreadable = "the save database lacks " + Described(lost.front());
    return {Verdict::kUnmended, lacks};
  }
  mended.tables = missing;
  for (const LostColumn& column : lost) mended.columns.push_back(Described(column));
  return {};
}

std::string DamagedName(const std::string& utf8Path) {
  char stamp[32];
  std::tm local{};
  Platform::ToLocalTime(Platform::WallClockSeconds(), local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = utf8Path + ".damaged-" + stamp;
  for (int n = 2; Present(name); ++n) name = utf8Path + ".damaged-" + stamp + "-" + std::to_string(n);
  return name;
}

// The damaged file is kept for recovery under a new name, with SQLite's companions beside
// it, so that SQLite finds its journal there. A companion that cannot go with it is no
// one's once it is moved, and is set aside as such before a database is made.
bool MoveAside(const std::string& utf8Path, const std::string& problem) {
  const std::string aside = DamagedName(utf8Path);
  if (std::rename(utf8Path.c_str(), aside.c_str()) != 0) {
    Debug::DebugManager::Log("The save database " + Utility::FromFileSystem(utf8Path) + " cannot be used: " + problem +
                             "; it cannot be moved aside either.");
    return false;
  }
  for (const char* suffix : kCompanionSuffixes)
    if (Present(utf8Path + suffix)) std::rename((utf8Path + suffix).c_str(), (aside + suffix).c_str());
  SyncFolderOf(utf8Path);
  Debug::DebugManager::Log("The save database cannot be used: " + problem + "; it was moved to " +
                           Utility::FromFileSystem(aside) + " and is made anew.");
  return true;
}

// A file of SQLite's whose database is gone is kept for recovery under a new name, or
// removed when it cannot be moved: left in place, a database made under that name would
// take the journal's pages in as its own. False when it is still there.
bool SetAsideOrphan(const std::string& utf8Path, const std::string& database) {
  const std::string said = "The file " + Utility::FromFileSystem(utf8Path) + " belongs to no save database, as " +
                           Utility::FromFileSystem(database) + " is gone: it ";
  const std::string aside = DamagedName(utf8Path);
  if (std::rename(utf8Path.c_str(), aside.c_str()) == 0) {
    SyncFolderOf(utf8Path);
    Debug::DebugManager::Log(said + "was moved to " + Utility::FromFileSystem(aside) +
                             ", so that no save database made anew takes it in.");
    return true;
  }
  const std::string cause = std::strerror(errno);
  if (unlink(utf8Path.c_str()) == 0) {
    SyncFolderOf(utf8Path);
    Debug::DebugManager::Log(said + "cannot be moved aside (" + cause + ") and was removed.");
    return true;
  }
  Debug::DebugManager::Log(said + "can be neither moved aside nor removed (" + std::strerror(errno) +
                           "), so no save database is made under its name in this run.");
  return false;
}

// SQLite's files beside a save database of either name that is not there, links that lead
// nowhere included; those of a database that is there are never touched. The first of
// `database`'s that is still there, or empty.
std::string SetAsideOrphans(const std::string& folder, const std::string& database) {
  std::string stuck;
  for (const char* name : kSaveDataNames) {
    const std::string owner = folder + name;
    if (Present(owner)) continue;
    for (const char* suffix : kCompanionSuffixes) {
      const std::string file = owner + suffix;
      if (Present(file) && !SetAsideOrphan(file, owner) && owner == database && stuck.empty()) stuck = file;
    }
  }
  return stuck;
}

// SQLite's files beside a save database that is there, as the start's line names them.
std::string CompanionsOf(const std::string& utf8Path) {
  std::string companions;
  for (const char* suffix : kCompanionSuffixes) {
    if (!Present(utf8Path + suffix)) continue;
    companions += (companions.empty() ? "" : ", ") + Utility::FromFileSystem(utf8Path + suffix);
  }
  return companions;
}

void RemoveWithCompanions(const std::string& utf8Path) {
  const Platform::AsDataFolderOwner owner(utf8Path);
  unlink(utf8Path.c_str());
  for (const char* suffix : kCompanionSuffixes) unlink((utf8Path + suffix).c_str());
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
  // What this run holds in place of what it could not read is never written over it; a save
  // database this run makes holds nothing of the player's, whenever it is reached.
  unreadAtStart = keptUnread;
  // One not open is named by the first write that finds it missing (EnsureSaveData).
  if (saveData.IsOpen()) ReportUnwritable();
}

// The start's checks of the save folder (4 is CheckSaveData, whose own steps are 4.1 to 4.6),
// made as the data folder's owner.
void DataBaseManager::OpenOrMakeSaveData() {
  // 3. The template, the game's own, read first, as the game reads its files.
  std::vector<std::uint8_t> templateBytes;
  const bool haveTemplate = ReadTemplate(templateBytes).empty();
  const Platform::AsDataFolderOwner owner;
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  const std::string folder = FolderOf(path);
  // 1. Copies of a save database that an earlier start left unfinished are removed.
  RemoveStaleCopies(folder);
  // 2. SQLite's files of a save database that is not there are set aside: a database made
  // under its name would take them in.
  if (std::string stuck = SetAsideOrphans(folder, path); !stuck.empty()) return RefuseToMake(stuck);
  unreadableSaves.clear();
  // 4. A save database that is there is checked. A sound one is opened, with what it lacked
  // made again; one that cannot be read now is kept as it is, closed; a damaged one is moved
  // aside with its companions (kept as it is when it cannot be), and made anew. Without a
  // template it is opened as it is.
  if (Present(path)) {
    Mended mended;
    const Verdict verdict = haveTemplate ? CheckSaveData(path, templateBytes, mended) : Verdict{};
    remadeTables = mended.tables;
    remadeColumns = mended.columns;
    ReportRemade(path);
    switch (verdict.kind) {
      case Verdict::kSound: return OpenFound(path);
      case Verdict::kUnread: return KeepUnread(path, verdict.why);
      case Verdict::kUnmended:
        Debug::DebugManager::Log("The save database " + Utility::FromFileSystem(path) + " " + verdict.why +
                                 "; it is used as it is.");
        unreadableSaves = mended.unreadable;
        return OpenFound(path);
      case Verdict::kDamaged:
        if (!MoveAside(path, verdict.why)) {
          unreadableSaves = mended.unreadable;
          return OpenFound(path);
        }
        // Its companions that could not go with it are no one's now.
        if (std::string stuck = SetAsideOrphans(folder, path); !stuck.empty()) return RefuseToMake(stuck);
        break;
    }
  }
  // 5. Made anew from the template, beside the database's final name under a temporary one.
  // None is made from a template that cannot give one (the start's line names it, see
  // OpenTemplate), and each save tries again.
  keptUnread.clear();
  unreadAtStart.clear();
  if (!haveTemplate || !GivesSaveData(templateBytes)) {
    saveDataFailure = "its template cannot be read";
    return;
  }
  newSaveDataPath = WriteBeside(path, templateBytes);
  if (newSaveDataPath.empty()) {
    const char* cause = std::strerror(errno);
    saveDataFailure = "its folder " + Utility::FromFileSystem(folder) + " cannot be written: " + cause;
    return;
  }
  OpenSaveDataAt(newSaveDataPath);
}

// A save database that is there, checked: one that cannot be read now (another program took
// it since the check) is kept as it is, as the check keeps one. When the start could not read
// it, what this run holds in place of what it did not read (the options, read marks and
// system variables) is never written over what it holds; the saves are.
void DataBaseManager::OpenFound(const std::string& utf8Path) {
  if (!ReadSaveDataAt(utf8Path)) return KeepUnread(utf8Path, saveData.LastError());
  keptUnread.clear();
  if (!unreadAtStart.empty())
    saveData.WriteOnlyInto(std::vector<std::string>(std::begin(kPlayDataTables), std::end(kPlayDataTables)),
                           SaveDataRefusal());
}

// Kept as it is with its companions, closed; said when it goes out of reach, not at each try
// after.
void DataBaseManager::KeepUnread(const std::string& utf8Path, const std::string& cause) {
  const bool told = !keptUnread.empty();
  keptUnread = cause;
  if (told) return;
  const std::string companions = CompanionsOf(utf8Path);
  Debug::DebugManager::Log("The save database " + Utility::FromFileSystem(utf8Path) + " cannot be read: " + cause +
                           "; it is kept as it is" + (companions.empty() ? "" : " with " + companions) +
                           ", nothing is made in its place, and each save or load tries it again.");
}

// An orphan that stays would be taken in by the database made: none is, in this run (its
// line said so).
void DataBaseManager::RefuseToMake(const std::string& utf8Orphan) {
  saveDataFailure = "the file " + Utility::FromFileSystem(utf8Orphan) +
                    ", which belongs to no save database, can be neither moved aside nor removed";
  makingRefused = true;
  toldSaveDataFailure = true;
}

// Why it did not open is said by the first write that finds it missing (EnsureSaveData).
void DataBaseManager::OpenSaveDataAt(const std::string& utf8Path) {
  if (ReadSaveDataAt(utf8Path)) return;
  saveDataFailure = "its file " + Utility::FromFileSystem(utf8Path) + " cannot be opened: " + saveData.LastError();
}

// A database that cannot even read its list of tables is not one. Its first read already
// waits on a lock.
bool DataBaseManager::ReadSaveDataAt(const std::string& utf8Path) {
  if (saveData.TryOpen(utf8Path.c_str())) {
    saveData.WaitForLocks(kLockWaitMilliseconds);
    std::set<std::string> names;
    if (TableNames(saveData, names)) return true;
  }
  saveData.Close();
  return false;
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
  const Platform::AsDataFolderOwner owner;
  // As whoever writes in it (not as the user who started the game, as access asks).
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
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
  const Platform::AsDataFolderOwner owner;
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  // Closed first, so that SQLite's journal never belongs to the temporary name.
  saveData.Close();
  if (std::rename(newSaveDataPath.c_str(), path.c_str()) != 0) {
    const std::string cause = "it cannot be named " + Utility::FromFileSystem(path) + ": " + std::strerror(errno);
    OpenSaveDataAt(newSaveDataPath);
    saveDataFailure = cause;
    return false;
  }
  SyncFolderOf(path);
  newSaveDataPath.clear();
  OpenFound(path);
  return true;
}

bool DataBaseManager::EnsureSaveData() {
  // What this run holds in place of what the start could not read is never written over it.
  if (!unreadAtStart.empty()) return false;
  if (!saveData.IsOpen() && !IsNewSaveData()) RetrySaveData();
  // Still out of reach (another program holds it), which its line said.
  if (!keptUnread.empty()) return false;
  if (!saveData.IsOpen()) return Refuse();
  if (!IsNewSaveData()) return true;
  if (seedSaveData && !seedSaveData(saveData)) {
    saveDataFailure = SeedFailure();
    // The cause was said once, by the start's line that names the game database.
    if (!gameData.IsOpen()) toldSaveDataFailure = true;
  } else if (CompleteSaveData()) {
    // Not open, it is kept as one the start could not read, which its line said.
    return saveData.IsOpen();
  }
  return Refuse();
}

std::string DataBaseManager::SeedFailure() const {
  if (!gameData.IsOpen()) return "its system variables come from the game database, which cannot be read";
  return saveData.LastError().empty() ? std::string("its system variables cannot be read")
                                      : "its system variables cannot be written: " + saveData.LastError();
}

bool DataBaseManager::ReachSaveData() {
  if (!RetryUnreadSaveData()) return false;
  if (!unreadAtStart.empty()) return saveData.IsOpen();
  return EnsureSaveData();
}

bool DataBaseManager::RetryUnreadSaveData() {
  if (!keptUnread.empty() && !saveData.IsOpen()) RetrySaveData();
  return keptUnread.empty();
}

std::string DataBaseManager::SaveDataOutOfReach() const {
  if (!keptUnread.empty()) return "the save database " + GetSaveDataPath() + " cannot be read: " + keptUnread;
  return "the save database cannot be made" + (saveDataFailure.empty() ? "" : ": " + saveDataFailure);
}

void DataBaseManager::TellRefusal(const std::string& what) {
  if (!unreadAtStart.empty()) {
    if (std::exchange(toldUnreadAtStart, true)) return;
  } else if (keptUnread.empty() && toldSaveDataFailure) {
    return;
  }
  Debug::DebugManager::Log(what + ": " + SaveDataRefusal());
}

void DataBaseManager::TellNotWritten(const std::string& what) {
  if (saveData.FoundWriteRefused()) return TellRefusal(what);
  saveData.LogFailure(what);
}

std::string DataBaseManager::SaveDataRefusal() const {
  if (!unreadAtStart.empty())
    return "the save database " + GetSaveDataPath() + " could not be read at the start (" + unreadAtStart +
           "), so its own are kept";
  if (!keptUnread.empty()) return SaveDataOutOfReach();
  return "the save database cannot be made (" + saveDataFailure + ")";
}

// A save database that a full disk or a folder that could not be written kept from being
// made at the start is made once there is room, and one that could not be read is read
// again; one that is there but does not open is left to the player, and none is made in a
// run in which a file of SQLite's that belongs to none could not be set aside.
void DataBaseManager::RetrySaveData() {
  if (makingRefused) return;
  const std::string path = Utility::ToUtf8(GetSaveDataPath());
  if (keptUnread.empty() && Present(path)) {
    saveDataFailure = "it cannot be opened";
    return;
  }
  OpenOrMakeSaveData();
  // The history began as a copy of no database; it takes the new one's tables.
  CopyHistory();
}

bool DataBaseManager::Refuse() {
  if (!toldSaveDataFailure)
    Debug::DebugManager::Log("The save database cannot be made (" + saveDataFailure +
                             "); nothing is saved until it is, and it is tried again before each save.");
  toldSaveDataFailure = true;
  return false;
}

bool DataBaseManager::OpenTemplate(SQLite::Connection& image) const {
  const std::string problem = OpenTemplateImage(image);
  if (problem.empty()) return true;
  image.Close();
  Debug::DebugManager::Log("The save database's template " + TemplatePath() + " cannot be read: " + problem +
                           "; the options, voice switches and read marks keep their defaults in this run.");
  return false;
}

void DataBaseManager::OpenHistory() {
  if (!history.Open(":memory:")) {
    Debug::DebugManager::Log("open history db error");
    return;
  }
  CopyHistory();
}

// Without a save database open the history has no tables until a save or a load reaches it;
// the save database's own line said why. Once it has them it keeps them, and the snapshots
// it holds, when the save database is reached again.
void DataBaseManager::CopyHistory() {
  if (historyHasTables || !saveData.IsOpen() || !history.IsOpen()) return;
  historyHasTables = history.CopyFrom(saveData);
  if (historyHasTables) return;
  Debug::DebugManager::Log("The history cannot take the tables of the save database " + GetSaveDataPath() + ": " +
                           history.ErrorMessage());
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
  historyHasTables = false;
  if (!newSaveDataPath.empty()) RemoveWithCompanions(newSaveDataPath);
  newSaveDataPath.clear();
}

}  // namespace IO
