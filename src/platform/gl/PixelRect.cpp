/*
 * Set operations on half-open pixel rectangles, where a rectangle with no area counts as empty.
 */
#include "platform/gl/PixelRect.h"

#include <algorithm>

namespace Platform {

// An empty rectangle is held by any rectangle, even an empty one.
bool PixelRect::Contains(const PixelRect& other) const {
  return other.Empty() ||
         (left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom);
}

PixelRect PixelRect::Intersection(const PixelRect& other) const {
  PixelRect both{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom)};
  // Disjoint rectangles such as [0, 2) and [3, 5) give right 2 below left 3, so the all-zero
  // rectangle is returned rather than one with crossed edges.
  return both.Empty() ? PixelRect{} : both;
}

PixelRect PixelRect::Union(const PixelRect& other) const {
  if (other.Empty()) return *this;
  if (Empty()) return other;
  return PixelRect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                   std::max(bottom, other.bottom)};
}

}  // namespace Platform
