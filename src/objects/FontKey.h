#pragma once
#include <string>

namespace Objects {

// The face and size a glyph is drawn in ("メイリオ" at 22). Shown as the face name
// followed by the size ("メイリオ22"), but always kept apart, so that any size and any
// face name, digits included, survive.
struct FontKey {
  FontKey() = default;
  FontKey(std::string faceName, int pointSize) : face(std::move(faceName)), size(pointSize) {}

  bool operator==(const FontKey&) const = default;

  std::string face;
  int size = 0;  // points; the glyph's em in pixels when drawn
};

}  // namespace Objects
