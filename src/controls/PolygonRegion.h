#pragma once
#include <vector>

#include "input/Point.h"

namespace Controls {

// A polygon hit area in game coordinates, filled by the even-odd rule; a pixel belongs to
// it when its centre does, so edges behave like those of a rectangle: the left and top
// ones inside, the right and bottom ones outside.
class PolygonRegion {
public:
  PolygonRegion() = default;
  explicit PolygonRegion(std::vector<Input::Point> corners) : corners(std::move(corners)) {}

  // Nothing lies in a region of fewer than three corners.
  bool Contains(const Input::Point& position) const;

  std::vector<Input::Point> corners;
};

}  // namespace Controls
