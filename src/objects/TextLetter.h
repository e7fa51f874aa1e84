#pragma once
#include <cstdint>
#include <string>

#include "platform/text/LetterStyle.h"
#include "platform/gl/Matrix.h"

namespace Drawing {
class TextureBoard;
}
namespace Platform {
struct Image;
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

  // Renders `character` once and keeps it in a new board of the rendered size, tinted with
  // the fore colour. A letter whose board cannot be made keeps none: it measures 0 and
  // counts as fully shown.
  void Create(const Platform::LetterStyle& style, const std::string& character);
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
  void CopyGlyph(const Platform::Image& glyph);
};

}  // namespace Objects
