/*
 * Backs the off-screen bitmap's device-context calls with FreeType. The constructor opens one face
 * at a fixed pixel height, and that face is the state every text call shares. GetTextExtent sums
 * rounded advances and takes ascent plus descent as the height. TextOut fills that extent with the
 * background colour, then copies each glyph's thresholded bitmap in the text colour through
 * SetPixel, which clips every write. With no face, text measures 0 and draws nothing.
 */
#include "platform/text/MemoryDC.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <utility>

#include "platform/text/FontFaces.h"
#include "platform/system/LogOutput.h"
#include "util/TextUtility.h"

namespace Platform {

MemoryDC::MemoryDC(int width, int height)
    : width(width), height(height), bits(static_cast<std::size_t>(width) * height * 4, 0) {
  std::optional<FontFile> file = ResolveFontFile("ＭＳ ゴシック");
  // Each step runs only if the one before succeeded; returning here keeps both the library and the
  // face for the object's life.
  if (file && FT_Init_FreeType(&library) == 0 && FT_New_Face(library, file->path.c_str(), file->index, &face) == 0 &&
      FT_Set_Pixel_Sizes(face, 0, kDefaultFontHeight) == 0)
    return;
  // Reached when a later step failed, such as the pixel size being refused, and the face may
  // already be open; the library is left to the destructor.
  if (face) FT_Done_Face(face);
  face = nullptr;
  Log("MemoryDC: no Japanese font face is installed; text is not drawn.");
}

MemoryDC::~MemoryDC() {
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

void MemoryDC::SetPixel(int x, int y, std::uint32_t color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Each COLORREF byte goes to its BGRX slot: 0x0000FF (red) is stored as bytes 0, 0, 0xFF, 0.
  std::uint8_t* p = &bits[static_cast<std::size_t>(y) * Pitch() + static_cast<std::size_t>(x) * 4];
  p[0] = static_cast<std::uint8_t>(color >> 16);  // blue
  p[1] = static_cast<std::uint8_t>(color >> 8);   // green
  p[2] = static_cast<std::uint8_t>(color);        // red
  p[3] = 0;
}

void MemoryDC::FillRect(int left, int top, int right, int bottom, std::uint32_t color) {
  for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) SetPixel(x, y, color);
}

std::uint32_t MemoryDC::SetTextColor(std::uint32_t color) { return std::exchange(textColor, color); }
std::uint32_t MemoryDC::SetBkColor(std::uint32_t color) { return std::exchange(bkColor, color); }

// Metrics are 26.6 fixed point, and adding 63 rounds up: an ascender of 928 gives (928+63)>>6 =
// 15.
int MemoryDC::Ascent() const { return face ? static_cast<int>((face->size->metrics.ascender + 63) >> 6) : 0; }

int MemoryDC::Advance(char16_t character) const {
  if (!face || FT_Load_Char(face, character, FT_LOAD_TARGET_MONO) != 0) return 0;
  // Adding 32 rounds to the nearest pixel: 1000 gives 1032>>6 = 16. A glyph that fails to load
  // adds nothing, just as TextOut skips it.
  return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

void MemoryDC::GetTextExtent(const std::string& text, int& textWidth, int& textHeight) const {
  textWidth = 0;
  // The descender is negative below the baseline, so it is negated before being rounded up.
  textHeight = face ? Ascent() + static_cast<int>((-face->size->metrics.descender + 63) >> 6) : 0;
  for (char16_t c : Utility::ToWideChar(text)) textWidth += Advance(c);
}

void MemoryDC::TextOut(int x, int y, const std::string& text) {
  int textWidth = 0, textHeight = 0;
  GetTextExtent(text, textWidth, textHeight);
  // The background covers the measured cell before any glyph, which gives the opaque background.
  FillRect(x, y, x + textWidth, y + textHeight, bkColor);
  if (!face) return;
  int pen = x;
  for (char16_t c : Utility::ToWideChar(text)) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    DrawGlyph(pen, y + Ascent());
    pen += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
}

void MemoryDC::DrawGlyph(int penX, int baseline) {
  const FT_GlyphSlot glyph = face->glyph;
  const FT_Bitmap& bitmap = glyph->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      // Mono rows pack eight pixels per byte, high bit first: column 10 reads byte 1 with mask
      // 0x20. Grey bitmaps are thresholded at half intensity.
      bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[column >> 3] & (0x80 >> (column & 7))) != 0
                                                        : line[column] >= 128;
      if (on) SetPixel(penX + glyph->bitmap_left + static_cast<int>(column),
                       baseline - glyph->bitmap_top + static_cast<int>(row), textColor);
    }
  }
}

void MemoryDC::HorizontalLine(int x0, int x1, int y, std::uint32_t color) {
  for (int x = x0; x < x1; ++x) SetPixel(x, y, color);
}

}  // namespace Platform
