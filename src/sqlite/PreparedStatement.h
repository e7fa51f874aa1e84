#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace SQLite {

class Connection;

// One compiled statement, owned by whoever prepared it. Text is bound and read as
// UTF-16 and converted from and to cp932. Every operation fails, or does nothing, once
// the statement is finalized (also when its connection closed first).
class PreparedStatement {
public:
  virtual ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  void Reset();
  bool BindInt(int index, int value);
  bool BindInt64(int index, std::int64_t value);
  bool BindDouble(int index, double value);
  bool BindText(int index, const std::string& text);
  // True while a row is available (reading).
  bool Step();
  // True when the statement ran to its end (writing).
  bool Execute();
  bool GetInt(int column, int& value);
  // The low 32 bits of a 64-bit column: values stored zero-extended come back unchanged.
  bool GetInt64(int column, std::uint32_t& value);
  bool GetDouble(int column, double& value);
  // Whether the current row holds text in the column; meaningful only before the column
  // is read, which converts it.
  bool IsText(int column) const;
  // A NULL column gives an empty string.
  bool GetText(int column, std::string& text);
  // Columns of the rows the statement gives; 0 once finalized.
  int ColumnCount() const;
  // The name of a column of the rows; empty for one the statement does not give.
  std::string ColumnName(int column) const;
  void Finalize();

  bool IsFinalized() const { return stmt == nullptr; }
  // Whether the last step failed (the connection's LastError says why), rather than giving
  // a row or reaching the end.
  bool Failed() const { return lastStep != SQLITE_OK && lastStep != SQLITE_ROW && lastStep != SQLITE_DONE; }

private:
  friend class Connection;

  PreparedStatement(Connection& owner, sqlite3_stmt* stmt);
  // Steps once; true when the step gave `wanted`. A failure is noted on the connection.
  bool StepTo(int wanted);
  // Tells a content recorder which row a reading statement with bound values asked for.
  void RecordRowLookup(bool found) const;

  Connection* owner;
  sqlite3_stmt* stmt;
  int lastStep = SQLITE_OK;
};

}  // namespace SQLite
