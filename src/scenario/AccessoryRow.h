#pragma once
#include <cstdint>
#include <string>

namespace SQLite {
class Connection;
}

namespace Scenario {

// One row of table accessorydata: what an accessory keeps beside its objectdata row, its
// jump target and its flight.
struct AccessoryRow {
  // Inserts the row in a transaction of its own; its new row id, or 0.
  std::int64_t Insert(SQLite::Connection& connection) const;
  // The row of the accessory's objectdata row; false when there is none.
  static bool Read(SQLite::Connection& connection, int playDataId, std::int64_t objectDataId, AccessoryRow& row);

  int playDataId = 0;
  std::int64_t objectDataId = 0;
  std::string jumpFile;
  std::string jumpBlock;
  // Pixels per frame.
  double moveX = 0.0;
  double moveY = 0.0;
  // Where the flight is computed from: the position the accessory was placed at.
  int startX = 0;
  int startY = 0;
};

}  // namespace Scenario
