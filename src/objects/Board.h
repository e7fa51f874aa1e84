#pragma once

namespace Objects {

// A source rectangle in a texture sheet; object files store it as four 32-bit
// little-endian integers in this order.
struct Board {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace Objects
