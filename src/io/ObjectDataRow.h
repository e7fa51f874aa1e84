#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace SQLite {
class Connection;
}

namespace IO {

// One row of table objectdata: a stage object kept in a save.
struct ObjectDataRow {
  // Inserts the row in a transaction of its own; its new row id, or 0 when it could not
  // be written. `id` is not written: the database assigns it.
  std::int64_t Insert(SQLite::Connection& connection) const;
  // Appends the id's rows in the order the database gives them; false when they cannot
  // be read.
  static bool ReadAll(SQLite::Connection& connection, int playDataId, std::vector<ObjectDataRow>& rows);

  int playDataId = 0;
  int layer = 0;
  std::string type;
  std::string name;
  int alpha = 0;
  int x = 0;
  int y = 0;
  int faceIndex = 0;
  int cheekIndex = 0;
  int cheekVisible = 0;
  std::int64_t id = 0;
  int offsetX = 0;
  int offsetY = 0;
  std::uint32_t colorLeftTop = 0;
  std::uint32_t colorLeftBottom = 0;
  std::uint32_t colorRightTop = 0;
  std::uint32_t colorRightBottom = 0;
};

}  // namespace IO
