/*
 * At turns the B, G, R bytes of a captured screen into an Rgb. Count clips a rectangle to the
 * screen before testing each pixel through At.
 */
#include "support/ScreenPixels.h"

#include <algorithm>

namespace TestSupport {

Rgb ScreenPixels::At(int x, int y) const {
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  // The bytes are stored B, G, R, so byte 2 is red.
  return {p[2], p[1], p[0]};
}

int ScreenPixels::Count(int left, int top, int right, int bottom, const std::function<bool(const Rgb&)>& test) const {
  int count = 0;
  // A rectangle from (-5,-5) to (3,3) tests only the 9 pixels of (0,0)-(3,3).
  for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) count += test(At(x, y)) ? 1 : 0;
  return count;
}

}  // namespace TestSupport
