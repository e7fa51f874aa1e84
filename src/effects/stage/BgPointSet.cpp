/*
 * Turns a point-table row into an item count and item positions: fixed points, or points drawn at
 * random inside the rectangle of its first two points.
 */
#include "effects/stage/BgPointSet.h"

#include <algorithm>

#include "debug/DebugManager.h"
#include "effects/Random.h"

namespace Effects {

int BgPointSet::PlaceableCount(const std::string& user) const {
  // The clamp keeps the item index that Place receives inside the 20 points.
  if (random != 1) return std::clamp(count, 0, kPointCount);
  const Point& from = points[0];
  const Point& to = points[1];
  if (to.x > from.x && to.y > from.y) return std::max(count, 0);
  Debug::DebugManager::Log(user + ": the rectangle of " + image + " is empty; nothing is placed.");
  return 0;
}

void BgPointSet::Place(int item, int& x, int& y) const {
  if (random == 1) {
    // The ranges are half-open; points (0, 0) and (1024, 576) give y from 0 to 575 and x from 0 to
    // 1023.
    y = points[0].y + Random::Below(points[1].y - points[0].y);
    x = points[0].x + Random::Below(points[1].x - points[0].x);
    return;
  }
  const Point& point = points[static_cast<std::size_t>(std::clamp(item, 0, kPointCount - 1))];
  x = point.x;
  y = point.y;
}

}  // namespace Effects
