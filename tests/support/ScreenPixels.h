#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace TestSupport {

struct Rgb {
  int r, g, b;
  auto operator<=>(const Rgb&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

// A captured screen, B, G, R, A rows top first (as the harness reads it), looked at by
// pixel and by counting pixels in a rectangle.
class ScreenPixels {
public:
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;

  Rgb At(int x, int y) const;
  // Pixels of [left, right) x [top, bottom) that pass the test; the screen's edges clip.
  int Count(int left, int top, int right, int bottom, const std::function<bool(const Rgb&)>& test) const;
};

}  // namespace TestSupport
