#pragma once
#include <cstdint>
#include <string>

namespace Platform {

// The face and size a glyph is drawn in ("メイリオ" at 22). Shown as the face name
// followed by the size ("メイリオ22"), but always kept apart, so that any size and any
// face name, digits included, survive.
struct FontKey {
  FontKey() = default;
  FontKey(std::string faceName, int pointSize) : face(std::move(faceName)), size(pointSize) {}

  bool operator==(const FontKey&) const = default;

  std::string face;
  int size = 0;  // points when measured; the glyph's em in pixels when drawn
};

// Everything a letter's pixels are drawn from besides its character: the font, and the
// colours as 32-bit ARGB, of which only red, green and blue are used.
struct LetterStyle {
  bool operator==(const LetterStyle&) const = default;

  FontKey font;
  std::uint32_t foreColour = 0;
  std::uint32_t shadowColour = 0;
  std::uint32_t lineColour = 0;
  bool withShadow = true;
  bool withLine = true;
};

}  // namespace Platform
