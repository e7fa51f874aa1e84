#pragma once

namespace Platform {

// A rectangle of whole pixels of a render target, rows top first: [left, right) x [top, bottom).
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(const PixelRect& other) const;
  PixelRect Intersection(const PixelRect& other) const;
  // The smallest rectangle holding both; an empty one adds nothing.
  PixelRect Union(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

}  // namespace Platform
