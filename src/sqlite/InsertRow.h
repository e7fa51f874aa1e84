#pragma once
#include <cstdint>
#include <functional>

namespace SQLite {

class Connection;
class PreparedStatement;

// Runs a prepared INSERT in a transaction of its own (a part of an open one) once `bind`
// has bound every value. The new row's id, or 0, with the row rolled back, when there is
// no statement or a value or the step failed.
std::int64_t InsertRow(Connection& connection, PreparedStatement* insert,
                       const std::function<bool(PreparedStatement&)>& bind);

}  // namespace SQLite
