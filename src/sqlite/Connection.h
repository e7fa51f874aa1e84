#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace SQLite {

class PreparedStatement;

// Orders the names of tables and columns as SQLite tells them apart: whatever the case of
// their ASCII letters.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return sqlite3_stricmp(a.c_str(), b.c_str()) < 0;
  }
};

// Makes the header of a database file's bytes that says WAL say the rollback journal: SQLite
// opens only such bytes in memory, and a database file written from them keeps its journal as
// one never put in WAL mode does. Other bytes are left as they are.
void ToRollbackJournal(std::vector<std::uint8_t>& image);

// One open database. Owns its handle. Statements it prepared may outlive it: closing
// finalizes them and clears their handles, so that their owners' later finalize is a no-op.
class Connection {
public:
  static constexpr int kReadWriteCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  static constexpr int kReadWrite = SQLITE_OPEN_READWRITE;
  static constexpr int kReadOnly = SQLITE_OPEN_READONLY;

  Connection() = default;
  virtual ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // `path` is UTF-8. A failed open logs SQLite's message and leaves the connection closed.
  // The files of a database in the data folder are reached as its owner
  // (Platform::AsDataFolderOwner).
  bool Open(const char* path, int flags = kReadWriteCreate);
  // As Open, without the line: LastError says why it failed.
  bool TryOpen(const char* path, int flags = kReadWriteCreate);
  // A read-only database held in memory over a copy of a database file's bytes; `file`
  // (UTF-8) names the file they came from.
  bool OpenImage(std::string_view image, std::string file = {});
  // Attaches a read-only database held in memory over a copy of a database file's bytes,
  // under the schema name `schema` (an identifier of the caller's own, not a value).
  bool AttachImage(const std::string& schema, std::string_view image);
  void Close();
  bool IsOpen() const { return db != nullptr; }
  // Open only for reading, asked for or not (a file without write permission).
  bool IsReadOnly() const { return db && sqlite3_db_readonly(db, "main") == 1; }
  // A statement that finds the file locked by another connection waits up to `milliseconds`
  // for the lock to pass before it fails with "database is locked" (SQLite's busy timeout).
  // One wait in vain is the action's: until WaitForLocksAgain the statements after it wait no
  // more, and fail at once while the lock lasts, so that an action of the caller's waits for
  // another program's lock once however many statements it runs. Rows written into the file
  // (a writing statement or a transaction that commits them) show that the lock is gone: a
  // lock met after them is waited for and told again, whether an action began or not. A read
  // shows nothing: a lock that keeps others from writing lets reads through.
  void WaitForLocks(int milliseconds);
  // A new action begins: the next statement that finds the file locked waits for it again.
  void WaitForLocksAgain();
  // From now on, until the connection closes, a statement that would write into a table of
  // the main database other than `tables` (and SQLite's own) does not compile, and LastError
  // says `reason` for it.
  void WriteOnlyInto(std::vector<std::string> tables, std::string reason);

  bool Execute(const char* sql);
  // "BEGIN;", "COMMIT;" and "ROLLBACK;". Inside an open transaction a writer's own
  // transaction joins it as a savepoint: its commit releases the savepoint into the
  // enclosing transaction and its rollback undoes only its own part. While a transaction
  // is open nothing else commits: a stray "COMMIT;" or a statement run outside it fails.
  bool Begin();
  bool Commit();
  bool Rollback();
  bool InTransaction() const { return depth > 0; }
  // How many joined parts of the open transaction were rolled back since it began.
  int RolledBackParts() const { return rolledBackParts; }
  std::int64_t LastInsertRowId() const;
  // Null when closed or when the text does not compile; nothing is logged.
  std::unique_ptr<PreparedStatement> Prepare(const char* sql);
  // SQLite's message for the last failed call.
  std::string ErrorMessage() const;
  // Makes this database a copy of the whole of `source` (SQLite's online backup); false when
  // either is closed or the copy failed.
  bool CopyFrom(const Connection& source);

  // SQLite's message for the last failure on this connection ("database or disk is full"),
  // or empty. Inside a transaction the first failure is kept: what follows it is its
  // consequence. A new transaction starts empty.
  const std::string& LastError() const { return lastError; }
  // Whether the failure LastError names is SQLite finding the file damaged: it is not a
  // database, or it is malformed. Any other (busy or locked, cannot open, permission, I/O,
  // a full disk) says nothing of what the file holds.
  bool FoundDamage() const { return lastErrorCode == SQLITE_NOTADB || lastErrorCode == SQLITE_CORRUPT; }
  // Whether that failure is a lock another connection holds.
  bool FoundLocked() const { return lastErrorCode == SQLITE_BUSY || lastErrorCode == SQLITE_LOCKED; }
  // Whether that failure is a write into a table WriteOnlyInto keeps from writes.
  bool FoundWriteRefused() const { return lastErrorCode == SQLITE_AUTH && !writesRefused.empty(); }
  // Rows changed by the last writing statement.
  int Changes() const { return db ? sqlite3_changes(db) : 0; }
  // Keeps `reason` as the cause of the write that failed just now, one SQLite itself did
  // not refuse (it changed no row).
  void NoteFailure(const std::string& reason);
  // One log line: what was not done, then why. Of the failures for the lock an action met
  // (see WaitForLocks), only the first says so: the others followed from the same lock.
  void LogFailure(const std::string& what) const;
  // Once the player was told that nothing will be saved, the writes that fail say nothing
  // more (LogFailure says nothing, and the writers that log their own failure ask
  // FailuresQuiet) until a transaction that changes rows commits.
  void QuietFailures() { failuresQuiet = true; }
  bool FailuresQuiet() const { return failuresQuiet; }

  // The path of the open database's file (UTF-8); for one held in memory, the file its image
  // came from, or empty; empty when closed.
  std::string FileName() const;

  // The raw handle, for looking under the wrapper.
  sqlite3* Handle() const { return db; }

private:
  friend class PreparedStatement;

  void FinalizeAll();
  // Puts a copy of a database file's bytes, read-only, under the open schema `schema`.
  bool Deserialize(const char* schema, std::string_view image);
  // Keeps SQLite's message for the failure just reported.
  void NoteFailure();
  // After a statement that succeeded: rows written since `changesAtStart` are in the file when
  // no transaction is open any more, so the lock met before is gone (see WaitForLocks).
  void NoteWritten(sqlite3_int64 changesAtStart);
  void EndTransaction();
  static int GuardCommit(void* connection);
  static int GuardWrites(void* connection, int action, const char* table, const char* column, const char* schema,
                         const char* trigger);

  sqlite3* db = nullptr;
  // Set while the database open is an image: the file its bytes came from.
  std::optional<std::string> imageFile;
  // Open transaction levels: 1 for the outer transaction, one more per joined savepoint.
  int depth = 0;
  int rolledBackParts = 0;
  bool committing = false;
  bool failuresQuiet = false;
  // The wait WaitForLocks set; whether a statement waited for a lock in vain, which stops the
  // waits until WaitForLocksAgain or until rows are written; whether a line said so.
  int lockWait = 0;
  bool lockMet = false;
  mutable bool lockTold = false;
  // The rows changed on this connection when the open transaction began.
  sqlite3_int64 changesBefore = 0;
  std::string lastError;
  // SQLite's primary result code for lastError; 0 for a cause of the caller's own.
  int lastErrorCode = 0;
  // The tables WriteOnlyInto leaves writable, and why the others are not.
  std::vector<std::string> writable;
  std::string writesRefused;
  std::unordered_set<PreparedStatement*> statements;
};

}  // namespace SQLite
