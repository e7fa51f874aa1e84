#include "sqlite/PreparedStatement.h"

#include "sqlite/Connection.h"
#include "util/ContentLookups.h"
#include "util/TextUtility.h"

namespace SQLite {

PreparedStatement::PreparedStatement(Connection& owner, sqlite3_stmt* stmt) : owner(&owner), stmt(stmt) {}

PreparedStatement::~PreparedStatement() { Finalize(); }

void PreparedStatement::Reset() {
  if (stmt) sqlite3_reset(stmt);
  lastStep = SQLITE_OK;
}

bool PreparedStatement::BindInt(int index, int value) {
  return stmt && sqlite3_bind_int(stmt, index, value) == SQLITE_OK;
}

bool PreparedStatement::BindInt64(int index, std::int64_t value) {
  return stmt && sqlite3_bind_int64(stmt, index, value) == SQLITE_OK;
}

bool PreparedStatement::BindDouble(int index, double value) {
  return stmt && sqlite3_bind_double(stmt, index, value) == SQLITE_OK;
}

bool PreparedStatement::BindText(int index, const std::string& text) {
  if (!stmt) return false;
  std::u16string wide = Utility::ToWideChar(text);
  // SQLite keeps its own copy, so the converted buffer may go at once.
  return sqlite3_bind_text16(stmt, index, wide.data(), static_cast<int>(wide.size() * 2), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

bool PreparedStatement::Step() { return StepTo(SQLITE_ROW); }

bool PreparedStatement::Execute() { return StepTo(SQLITE_DONE); }

bool PreparedStatement::StepTo(int wanted) {
  if (!stmt) return false;
  const bool firstStep = sqlite3_stmt_busy(stmt) == 0;
  const sqlite3_int64 changesBefore = sqlite3_total_changes64(sqlite3_db_handle(stmt));
  const int result = sqlite3_step(stmt);
  lastStep = result;
  const bool failed = result != SQLITE_ROW && result != SQLITE_DONE;
  if (failed && owner) owner->NoteFailure();
  if (result == SQLITE_DONE && owner) owner->NoteWritten(changesBefore);
  if (firstStep && Utility::RecordingContentLookups()) RecordRowLookup(result == SQLITE_ROW);
  // A step that met a lock stays in progress until reset, and keeps the transaction it ran
  // in from ending ("cannot release savepoint - SQL statements in progress").
  if (failed) sqlite3_reset(stmt);
  return result == wanted;
}

void PreparedStatement::RecordRowLookup(bool found) const {
  if (sqlite3_bind_parameter_count(stmt) == 0 || sqlite3_stmt_readonly(stmt) == 0) return;
  char* expanded = sqlite3_expanded_sql(stmt);
  if (!expanded) return;
  Utility::RecordContentLookup(Utility::ContentKind::Row, expanded, found);
  sqlite3_free(expanded);
}

bool PreparedStatement::GetInt(int column, int& value) {
  if (!stmt) return false;
  value = sqlite3_column_int(stmt, column);
  return true;
}

int PreparedStatement::ColumnCount() const { return stmt ? sqlite3_column_count(stmt) : 0; }

std::string PreparedStatement::ColumnName(int column) const {
  const char* name = stmt ? sqlite3_column_name(stmt, column) : nullptr;
  return name ? name : std::string();
}

bool PreparedStatement::GetInt64(int column, std::uint32_t& value) {
  if (!stmt) return false;
  value = static_cast<std::uint32_t>(sqlite3_column_int64(stmt, column));
  return true;
}

bool PreparedStatement::GetDouble(int column, double& value) {
  if (!stmt) return false;
  value = sqlite3_column_double(stmt, column);
  return true;
}

bool PreparedStatement::IsText(int column) const { return stmt && sqlite3_column_type(stmt, column) == SQLITE_TEXT; }

bool PreparedStatement::GetText(int column, std::string& text) {
  if (!stmt) return false;
  const void* data = sqlite3_column_text16(stmt, column);
  if (!data) {
    text.clear();
    return true;
  }
  int bytes = sqlite3_column_bytes16(stmt, column);
  text = Utility::ToMultiByte(std::u16string_view(static_cast<const char16_t*>(data), bytes / 2));
  return true;
}

void PreparedStatement::Finalize() {
  if (!stmt) return;
  sqlite3_finalize(stmt);
  stmt = nullptr;
  if (owner) owner->statements.erase(this);
  owner = nullptr;
}

}  // namespace SQLite
