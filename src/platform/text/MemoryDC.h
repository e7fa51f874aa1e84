#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Platform {

// An off-screen 32-bit bitmap (bytes blue, green, red, unused) with the text calls of a
// device context. Colours are COLORREF values, 0x00BBGGRR. Text is cp932, drawn with
// opaque background in the context's default font: a Japanese gothic face 16 pixels high,
// without anti-aliasing so that a colour key stays exact around the letters.
class MemoryDC {
public:
  static constexpr int kDefaultFontHeight = 16;

  MemoryDC(int width, int height);
  ~MemoryDC();
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  int BitsPerPixel() const { return 32; }
  int Pitch() const { return width * 4; }
  const std::uint8_t* Bits() const { return bits.data(); }
  // False when no Japanese face is installed: text then draws nothing and measures 0.
  bool HasFont() const { return face != nullptr; }

  // Right and bottom excluded.
  void FillRect(int left, int top, int right, int bottom, std::uint32_t color);
  std::uint32_t SetTextColor(std::uint32_t color);
  std::uint32_t SetBkColor(std::uint32_t color);
  void GetTextExtent(const std::string& text, int& textWidth, int& textHeight) const;
  void TextOut(int x, int y, const std::string& text);
  // A one-pixel line of row y from x0 to x1, x1 excluded.
  void HorizontalLine(int x0, int x1, int y, std::uint32_t color);

private:
  void SetPixel(int x, int y, std::uint32_t color);
  void DrawGlyph(int penX, int baseline);
  int Advance(char16_t character) const;
  int Ascent() const;

  int width;
  int height;
  std::vector<std::uint8_t> bits;
  std::uint32_t textColor = 0x000000;
  std::uint32_t bkColor = 0xFFFFFF;
  FT_LibraryRec_* library = nullptr;
  FT_FaceRec_* face = nullptr;
};

}  // namespace Platform
