/*
 * Wraps one SQLite handle. A database in the data folder is opened through a registered copy of
 * the default file system, and a read-only image is opened through sqlite3_deserialize. Begin,
 * Commit and Rollback count nesting in depth and map inner levels onto savepoints. A commit hook
 * refuses every commit but Commit's own while a transaction is open. Every failed statement passes
 * through NoteFailure, which keeps the first cause inside a transaction and turns the busy timeout
 * off after one lock waited for in vain.
 */
#include "sqlite/Connection.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "debug/DebugManager.h"
#include "platform/system/Folders.h"
#include "sqlite/PreparedStatement.h"
#include "util/ContentLookups.h"

namespace SQLite {
namespace {

// SQLite's files of a database in the data folder (the database and its journals, which it looks
// at, makes and removes by their paths) are reached as the data folder's owner
// (Platform::AsDataFolderOwner), through the same file system SQLite would use otherwise.
struct DataFolderFiles {
  // Starts as a field-by-field copy of base. Every method not replaced below, and the I/O methods
  // of the files xOpen fills, stay the base's. The number gives each wrapper its own registered
  // name.
  explicit DataFolderFiles(sqlite3_vfs* base, int number) : name("orvane-data-folder-" + std::to_string(number)) {
    vfs = *base;
    vfs.zName = name.c_str();
    vfs.pNext = nullptr;
    // The lambdas become plain function pointers and cannot capture anything, so each one reaches
    // the base through pAppData.
    vfs.pAppData = base;
    vfs.xOpen = [](sqlite3_vfs* self, const char* file, sqlite3_file* handle, int flags, int* outFlags) {
      const Platform::AsDataFolderOwner owner;
      return Base(self)->xOpen(Base(self), file, handle, flags, outFlags);
    };
    vfs.xDelete = [](sqlite3_vfs* self, const char* file, int syncFolder) {
      const Platform::AsDataFolderOwner owner;
      return Base(self)->xDelete(Base(self), file, syncFolder);
    };
    vfs.xAccess = [](sqlite3_vfs* self, const char* file, int flags, int* result) {
      const Platform::AsDataFolderOwner owner;
      return Base(self)->xAccess(Base(self), file, flags, result);
    };
    vfs.xFullPathname = [](sqlite3_vfs* self, const char* file, int size, char* out) {
      const Platform::AsDataFolderOwner owner;
      return Base(self)->xFullPathname(Base(self), file, size, out);
    };
  }
  static sqlite3_vfs* Base(sqlite3_vfs* self) { return static_cast<sqlite3_vfs*>(self->pAppData); }

  std::string name;
  sqlite3_vfs vfs;
};

// The name of the data folder's files over SQLite's default file system, registered once for
// each (never as the default) and kept for the process's life.
const char* DataFolderFilesName() {
  static std::mutex mutex;
  // A map never moves its nodes, so the registered vfs and the name zName points into stay where
  // SQLite was given them. The map is never deleted.
  static auto* made = new std::map<sqlite3_vfs*, DataFolderFiles>();
  const std::lock_guard<std::mutex> lock(mutex);
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  // The map is keyed by the current default, so a new default gets its own wrapper. The number is
  // the count before insertion: 0 for the first wrapper, 1 for the second. try_emplace builds
  // nothing when the key is present, so each base registers once.
  const auto [files, added] = made->try_emplace(base, base, static_cast<int>(made->size()));
  if (added) sqlite3_vfs_register(&files->second.vfs, 0);
  return files->second.name.c_str();
}

}  // namespace

void ToRollbackJournal(std::vector<std::uint8_t>& image) {
  // The header's write and read versions: 1 for the rollback journal, 2 for WAL.
  constexpr std::size_t kHeaderSize = 100;
  constexpr std::size_t kVersions[] = {18, 19};
  // Fewer than 100 bytes, empty included, holds no header and nothing changes. A header with 2 and
  // 2 becomes 1 and 1, and a 1 stays 1.
  if (image.size() < kHeaderSize) return;
  for (std::size_t at : kVersions)
    if (image[at] == 2) image[at] = 1;
}

Connection::~Connection() { Close(); }

bool Connection::Open(const char* path, int flags) {
  // A null path fails without a log line and leaves lastError as it was, because TryOpen returns
  // before setting it.
  if (TryOpen(path, flags)) return true;
  if (path) Debug::DebugManager::Log(lastError);
  return false;
}

bool Connection::TryOpen(const char* path, int flags) {
  if (!path) return false;
  Close();
  const char* files = Platform::InDataFolder(path) ? DataFolderFilesName() : nullptr;
  if (sqlite3_open_v2(path, &db, flags, files) == SQLITE_OK) return true;
  // SQLite usually returns a handle even when opening fails; only a null handle means it could not
  // allocate one. & 0xff cuts the extended code to its primary code. Close leaves lastError alone,
  // so the message outlives the handle.
  lastError = db ? sqlite3_errmsg(db) : "out of memory";
  lastErrorCode = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
  Close();
  return false;
}

void Connection::WaitForLocks(int milliseconds) {
  lockWait = milliseconds;
  lockMet = false;
  lockTold = false;
  if (db) sqlite3_busy_timeout(db, milliseconds);
}

void Connection::WaitForLocksAgain() {
  lockTold = false;
  // std::exchange clears lockMet and returns its old value. Only a wait that was switched off
  // needs its timeout back.
  if (!std::exchange(lockMet, false)) return;
  if (db) sqlite3_busy_timeout(db, lockWait);
}

void Connection::WriteOnlyInto(std::vector<std::string> tables, std::string reason) {
  if (!db) return;
  writable = std::move(tables);
  writesRefused = std::move(reason);
  // The authorizer runs while statements compile, with this as its data, so the connection must
  // not move while it is open.
  sqlite3_set_authorizer(db, &Connection::GuardWrites, this);
}

int Connection::GuardWrites(void* connection, int action, const char* table, const char*, const char* schema,
                            const char*) {
  // Reads, schema changes and every other action except the three row writes pass. For example,
  // with writable {"Save"}: INSERT INTO save passes (the names match regardless of case), UPDATE
  // main.Flags is denied, and writes into an attached schema or a sqlite_ table pass.
  if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE) return SQLITE_OK;
  if (!table || !schema || std::strcmp(schema, "main") != 0 || sqlite3_strnicmp(table, "sqlite_", 7) == 0)
    return SQLITE_OK;
  for (const std::string& name : static_cast<Connection*>(connection)->writable)
    if (sqlite3_stricmp(name.c_str(), table) == 0) return SQLITE_OK;
  return SQLITE_DENY;
}

bool Connection::OpenImage(std::string_view image, std::string file) {
  if (!Open(":memory:")) return false;
  if (Deserialize("main", image)) {
    imageFile = std::move(file);
    return true;
  }
  Debug::DebugManager::Log(sqlite3_errmsg(db));
  Close();
  return false;
}

bool Connection::AttachImage(const std::string& schema, std::string_view image) {
  if (!Execute(("ATTACH ':memory:' AS " + schema + ";").c_str())) return false;
  if (Deserialize(schema.c_str(), image)) return true;
  // NoteFailure runs before DETACH, so lastError names the deserialize failure; a DETACH that
  // succeeds does not touch it.
  NoteFailure();
  Execute(("DETACH " + schema + ";").c_str());
  return false;
}

bool Connection::Deserialize(const char* schema, std::string_view image) {
  // sqlite3_malloc64 of 0 returns null, so an empty image gets one byte while still reporting size
  // 0. The bytes are copied because SQLite frees the buffer on close.
  auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image.empty() ? 1 : image.size()));
  if (!buffer) return false;
  if (!image.empty()) std::memcpy(buffer, image.data(), image.size());
  // SQLite owns the buffer from here on, also when the call fails.
  return sqlite3_deserialize(db, schema, buffer, static_cast<sqlite3_int64>(image.size()),
                             static_cast<sqlite3_int64>(image.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
}

void Connection::Close() {
  if (!db) return;
  // sqlite3_close refuses while statements are still unfinalized, hence FinalizeAll and the second
  // close. Closing rolls back any transaction still open.
  EndTransaction();
  if (sqlite3_close(db) != SQLITE_OK) {
    FinalizeAll();
    sqlite3_close(db);
  }
  db = nullptr;
  imageFile.reset();
  writable.clear();
  writesRefused.clear();
  lockWait = 0;
  lockMet = false;
  lockTold = false;
}

void Connection::FinalizeAll() {
  // Each PreparedStatement loses its handle and its owner, so its own later finalize does nothing.
  std::vector<PreparedStatement*> owned(statements.begin(), statements.end());
  for (PreparedStatement* statement : owned) {
    if (sqlite3_finalize(statement->stmt) != SQLITE_OK) Debug::DebugManager::Log("sqlite3 statement finalize error");
    statement->stmt = nullptr;
    statement->owner = nullptr;
  }
  statements.clear();
  // Then every statement SQLite still lists, such as those prepared through Handle(). The next one
  // is fetched first, because finalizing the current one takes it off the list.
  for (sqlite3_stmt* next = sqlite3_next_stmt(db, nullptr); next;) {
    sqlite3_stmt* current = next;
    next = sqlite3_next_stmt(db, current);
    if (sqlite3_finalize(current) != SQLITE_OK) Debug::DebugManager::Log("sqlite3 statement finalize error");
  }
}

bool Connection::Execute(const char* sql) {
  if (!db || !sql) return false;
  // sqlite3_exec may run several statements, such as Rollback's ROLLBACK TO and RELEASE. A closed
  // connection or null text fails without touching lastError.
  const sqlite3_int64 changesAtStart = sqlite3_total_changes64(db);
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
    NoteWritten(changesAtStart);
    return true;
  }
  NoteFailure();
  return false;
}

// Inside a transaction what fails after a first failure mostly follows from it (SQLite
// ended the transaction, so the parts after it cannot commit): that does not replace the cause.
void Connection::NoteFailure() {
  if (!db) return;
  const int code = sqlite3_errcode(db) & 0xff;
  // Only ERROR and CONSTRAINT count as consequences; a full disk, an I/O error or a lock still
  // replaces the kept cause.
  if (depth > 0 && !lastError.empty() && (code == SQLITE_ERROR || code == SQLITE_CONSTRAINT)) return;
  lastError = code == SQLITE_AUTH && !writesRefused.empty() ? writesRefused : sqlite3_errmsg(db);
  lastErrorCode = code;
  // With a 2000 ms wait, the first statement that meets a lock waits 2 s and fails with BUSY. The
  // timeout then drops to 0, so later statements fail at once until WaitForLocksAgain or a write
  // restores it.
  if (lockWait > 0 && FoundLocked() && !lockMet) {
    lockMet = true;
    sqlite3_busy_timeout(db, 0);
  }
}

void Connection::NoteWritten(sqlite3_int64 changesAtStart) {
  // Autocommit on means no transaction is open, so the rows are in the file. Inside a transaction
  // they count only once Commit reaches this call.
  if (sqlite3_get_autocommit(db) && sqlite3_total_changes64(db) > changesAtStart) WaitForLocksAgain();
}

void Connection::NoteFailure(const std::string& reason) {
  lastError = reason;
  lastErrorCode = 0;
}

void Connection::LogFailure(const std::string& what) const {
  // std::exchange runs only for a lock failure after lockMet. The first such call finds lockTold
  // false, logs, and sets it; later calls return without logging.
  if (failuresQuiet || (lockMet && FoundLocked() && std::exchange(lockTold, true))) return;
  const char* missing = db ? "unknown error" : "no database";
  Debug::DebugManager::Log(what + ": " + (lastError.empty() ? std::string(missing) : lastError));
}

namespace {

// Levels are named part1, part2 and so on. Begin at depth 2 opens part2 and moves to 3; Commit or
// Rollback at depth 3 ends part2 and returns to 2.
std::string SavepointName(int level) { return "part" + std::to_string(level); }

}  // namespace

bool Connection::Begin() {
  if (depth > 0) {
    if (!Execute(("SAVEPOINT " + SavepointName(depth) + ";").c_str())) return false;
    ++depth;
    return true;
  }
  lastError.clear();
  lastErrorCode = 0;
  if (!Execute("BEGIN;")) return false;
  depth = 1;
  rolledBackParts = 0;
  changesBefore = sqlite3_total_changes64(db);
  // The hook is installed only now: while it is set, even a lone statement's implicit commit is
  // refused.
  sqlite3_commit_hook(db, &Connection::GuardCommit, this);
  return true;
}

bool Connection::Commit() {
  if (depth > 1) {
    if (!Execute(("RELEASE " + SavepointName(depth - 1) + ";").c_str())) return false;
    --depth;
    return true;
  }
  // committing lets GuardCommit pass this one COMMIT; SQLite turns any commit the hook refuses
  // into a rollback.
  committing = true;
  const bool committed = Execute("COMMIT;");
  committing = false;
  // A failed COMMIT keeps depth at 1, so the caller still holds the transaction and can Rollback.
  if (committed && depth == 1) {
    if (sqlite3_total_changes64(db) > changesBefore) failuresQuiet = false;
    EndTransaction();
    NoteWritten(changesBefore);
  }
  return committed;
}

bool Connection::Rollback() {
  if (depth > 1) {
    // The part is counted and the level dropped before the SQL runs, so a failing ROLLBACK TO
    // still counts the part as gone. ROLLBACK TO leaves the savepoint open, and RELEASE then
    // removes it.
    --depth;
    ++rolledBackParts;
    const std::string name = SavepointName(depth);
    return Execute(("ROLLBACK TO " + name + "; RELEASE " + name + ";").c_str());
  }
  const bool rolledBack = Execute("ROLLBACK;");
  // Runs even when ROLLBACK fails, as it does when SQLite has already dropped the transaction.
  EndTransaction();
  return rolledBack;
}

void Connection::EndTransaction() {
  if (depth == 0) return;
  depth = 0;
  sqlite3_commit_hook(db, nullptr, nullptr);
}

// Refuses every commit but the open transaction's own, so that a part that ran on after
// SQLite dropped the transaction (a full disk, say) cannot commit its rows alone.
int Connection::GuardCommit(void* connection) { return static_cast<Connection*>(connection)->committing ? 0 : 1; }

std::int64_t Connection::LastInsertRowId() const { return db ? sqlite3_last_insert_rowid(db) : 0; }

std::string Connection::ErrorMessage() const { return sqlite3_errmsg(db); }

std::string Connection::FileName() const {
  if (imageFile) return *imageFile;
  const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
  return name ? name : std::string();
}

bool Connection::CopyFrom(const Connection& source) {
  if (!db || !source.db) return false;
  if (sqlite3_backup* backup = sqlite3_backup_init(db, "main", source.db, "main")) {
    // -1 copies every page in one step. sqlite3_backup_finish, or a failed init, leaves its result
    // on the destination handle, which errcode then reads.
    sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
  }
  return sqlite3_errcode(db) == SQLITE_OK;
}

std::unique_ptr<PreparedStatement> Connection::Prepare(const char* sql) {
  if (!db || !sql) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  const bool prepared = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
  Utility::RecordContentLookup(Utility::ContentKind::Statement, sql, prepared);
  if (!prepared) {
    NoteFailure();
    sqlite3_finalize(stmt);
    return nullptr;
  }
  // Empty or comment-only text compiles to no statement and returns null without recording a
  // failure.
  if (!stmt) return nullptr;  // text without a statement
  std::unique_ptr<PreparedStatement> statement(new PreparedStatement(*this, stmt));
  statements.insert(statement.get());
  return statement;
}

}  // namespace SQLite
