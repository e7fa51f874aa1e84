#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace SQLite {
class Connection;
}

namespace Scenario {

// One row of table animationdata: an animation of a saved character or accessory, found
// again by its owner's objectdata row, its list and its place in that list.
struct AnimationRow {
  // Inserts the row in a transaction of its own; its new row id, or 0.
  std::int64_t Insert(SQLite::Connection& connection) const;
  // Appends the rows of the owner's objectdata row in the order the database gives them;
  // true when at least one was read.
  static bool ReadAll(SQLite::Connection& connection, int playDataId, std::int64_t objectDataId,
                      std::vector<AnimationRow>& rows);

  int playDataId = 0;
  // The owner's layer.
  int layer = 0;
  std::string name;
  int visible = 0;
  // Both hold the play mode.
  int loop = 0;
  int play = 0;
  std::int64_t objectDataId = 0;
  int animIndex = 0;
  // 1 for a character's front list, 0 for its back list and for an accessory's.
  int upper = 0;
  std::uint32_t colorLeftTop = 0;
  std::uint32_t colorLeftBottom = 0;
  std::uint32_t colorRightTop = 0;
  std::uint32_t colorRightBottom = 0;
};

}  // namespace Scenario
