/*
 * Counts the edge crossings of a ray cast from the pixel centre.
 */
#include "controls/PolygonRegion.h"

namespace Controls {

bool PolygonRegion::Contains(const Input::Point& position) const {
  if (corners.size() < 3) return false;
  const double px = position.x + 0.5;
  const double py = position.y + 0.5;
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const double xi = corners[i].x, yi = corners[i].y, xj = corners[j].x, yj = corners[j].y;
    // Only edges that straddle py pass the first test, so yj - yi is never zero in the division.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace Controls
