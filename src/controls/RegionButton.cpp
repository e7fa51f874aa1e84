/*
 * Tests only the one polygon that the button's state selects.
 */
#include "controls/RegionButton.h"

namespace Controls {

int RegionButton::HitTest(const Input::Point& position) {
  const PolygonRegion& area = activeRegion && state != Normal ? *activeRegion : baseRegion;
  return area.Contains(position) ? 1 : 0;
}

}  // namespace Controls
