#pragma once
#include <cstdint>
#include <string>

#include "objects/FontKey.h"
#include "platform/Matrix.h"

namespace Drawing {
class TextureBoard;
}

namespace Objects {

// One glyph of a text, rendered once into a texture board of its own and placed
// relative to its text.
class TextLetter {
public:
  TextLetter() = default;
  TextLetter(const TextLetter&) = delete;
  TextLetter& operator=(const TextLetter&) = delete;
  // Hands the board back to the board manager.
  virtual ~TextLetter();

  // Renders `character` into a new board sized by its measured extent. A letter whose
  // board cannot be made keeps none: it measures 0 and counts as fully shown.
  void Create(const FontKey& key, const std::string& character, std::uint32_t colour, int withShadow, int withLine,
              std::uint32_t foreColour, std::uint32_t shadowColour, std::uint32_t lineColour);
  // Null for no parent.
  void Draw(const Platform::Matrix* parent);

  int GetWidth() const;
  int GetHeight() const;
  // The board's opacity; 255 without a board.
  int GetAlpha() const;
  void SetAlpha(int alpha);
  // The four corner colours of the board (red, green and blue used).
  void SetColour(std::uint32_t colour);

  int x = 0;
  int y = 0;
  Drawing::TextureBoard* board = nullptr;

private:
  // The board size of a character: the font's extent widened for the glyph path's margins.
  static void MeasureGlyph(const std::string& face, int size, const std::string& character, int& width, int& height);
  void DrawGlyphPath(const std::string& face, int size, const std::string& character, int withShadow, int withLine,
                     std::uint32_t foreColour, std::uint32_t shadowColour, std::uint32_t lineColour);
};

}  // namespace Objects
