#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Effects {

// One row of a point table: where the items (stars, parade figures) of one painted
// background stand, keyed by the background's file name.
struct BgPointSet {
  static constexpr int kPointCount = 20;
  struct Point {
    int x = 0;
    int y = 0;
    float z = 0.0f;
  };

  std::string image;
  int count = 0;
  // Written to the four corners of every item's board; only its RGB part shows.
  std::uint32_t color = 0;
  // 1: every item at random inside the rectangle of points 0 and 1; else item i at point i.
  int random = 0;
  std::array<Point, kPointCount> points{};

  // The items the row can place: `count` held to the fixed points there are, and none
  // for a random row whose point 1 is not right of and below point 0. A refused row is
  // reported to the debug log under the user's name.
  int PlaceableCount(const std::string& user) const;
  // Where item i stands; a random row draws y first, then x.
  void Place(int item, int& x, int& y) const;
};

}  // namespace Effects
