/*
 * Renders one character with the shared glyph rasterizer and copies it into a texture board from
 * the board manager. That board is then positioned, tinted and faded. Create must succeed before
 * Draw and the setters do anything; until then, or after a failure, board stays null and the
 * getters fall back to zero size and alpha 255. When the preference reports the default face
 * missing, every letter is drawn in one fallback face. A face the rasterizer cannot use as named
 * is logged once per face name.
 */
#include "objects/TextLetter.h"

#include <cstring>
#include <set>

#include "debug/DebugManager.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "platform/text/GlyphRasterizer.h"
#include "variables/Preference.h"

namespace Objects {
namespace {

constexpr const char* kFallbackFace = "ＭＳ ゴシック";

// The style's face, unless the default face is missing: then every text uses the fallback
// face at the style's size.
Platform::LetterStyle Drawn(const Platform::LetterStyle& style) {
  auto* preference = Variable::Preference::GetInstance();
  // The style is kept unchanged without a preference instance or when DefaultFontInstalled returns
  // any nonzero value; only a zero result switches the face.
  if (!preference || preference->DefaultFontInstalled() != 0) return style;
  Platform::LetterStyle fallback = style;
  fallback.font.face = kFallbackFace;
  return fallback;
}

// Tells once per face that it is drawn with another face, or not at all.
void ReportFace(const std::string& face, Platform::FaceMatch match) {
  // A static set shared by every letter, so each face name is logged at most once for the run of
  // the program.
  static std::set<std::string> reported;
  // A Named match is never logged or recorded; for a face seen before, insert's second is false
  // and the log is skipped.
  if (match == Platform::FaceMatch::Named || !reported.insert(face).second) return;
  // A Substituted match gets one message and every other non-Named result gets the other.
  Debug::DebugManager::Log(match == Platform::FaceMatch::Substituted
                               ? "フォントがインストールされていません。代わりのフォントで表示します。(" + face + ")"
                               : "フォントがインストールされていません。文字を表示できません。(" + face + ")");
}

}  // namespace

TextLetter::~TextLetter() {
  // The manager may already be gone, in which case the board is not handed back; board may also be
  // null if Create never made one.
  if (auto* manager = Drawing::TextureBoardManager::GetInstance()) manager->ReleaseBoard(board);
}

void TextLetter::Create(const Platform::LetterStyle& style, const std::string& character) {
  // An empty character makes no board, so the letter measures 0 × 0.
  if (character.empty()) return;
  const Platform::LetterStyle drawn = Drawn(style);
  std::shared_ptr<const Platform::Image> glyph;
  // The reported face is the one actually requested, the fallback or the style's own. RenderLetter
  // fills glyph, which the next lines treat as possibly still null.
  ReportFace(drawn.font.face, Platform::GlyphRasterizer::Shared().RenderLetter(drawn, character, glyph));
  auto* manager = Drawing::TextureBoardManager::GetInstance();
  // The board takes the glyph's exact size: a 24 × 30 glyph gives a 24 × 30 board.
  board = manager && glyph ? manager->CreateBlankBoard(glyph->width, glyph->height, 1) : nullptr;
  if (!board) {
    Debug::DebugManager::Log("TextLetter: create board failed.(" + character + ")");
    return;
  }
  CopyGlyph(*glyph);
  board->SetSourceRect(0, 0);
  // The fore colour comes from the caller's style; Drawn changes only the face, so it matches the
  // rendered one.
  SetColour(style.foreColour);
}

void TextLetter::CopyGlyph(const Platform::Image& glyph) {
  Drawing::Texture* texture = board->GetWritableTexture();
  Platform::LockedRect locked;
  // LockRect takes right and bottom edges, so (0, 0, width, height) covers the whole glyph. If
  // there is no texture or the lock fails, nothing is copied.
  if (!texture || !texture->d3dTexture->LockRect(0, 0, glyph.width, glyph.height, locked)) return;
  // Four bytes a pixel (B, G, R, A), so a 24-pixel row is 96 bytes; the texture's Pitch may be
  // wider, which is why rows are copied one at a time.
  const std::size_t rowBytes = static_cast<std::size_t>(glyph.width) * 4;
  for (int row = 0; row < glyph.height; ++row)
    std::memcpy(locked.pBits + static_cast<std::ptrdiff_t>(row) * locked.Pitch, &glyph.pixels[row * rowBytes], rowBytes);
  texture->d3dTexture->UnlockRect();
}

void TextLetter::Draw(const Platform::Matrix* parent) {
  if (!board) return;
  Platform::Matrix matrix = Platform::Matrix::Translation(static_cast<float>(x), static_cast<float>(y), 0.0f);
  // Without a parent only the letter's own x, y offset applies.
  if (parent) matrix = *parent * matrix;
  board->Draw(&matrix);
}

// Size and alpha are read from the board's vertex; with no board or vertex a letter measures 0 and
// reads as fully opaque.
int TextLetter::GetWidth() const { return board && board->vertex ? board->vertex->width : 0; }
int TextLetter::GetHeight() const { return board && board->vertex ? board->vertex->height : 0; }
int TextLetter::GetAlpha() const { return board && board->vertex ? board->vertex->alpha : 255; }

void TextLetter::SetAlpha(int alpha) {
  // Only the low byte is kept: 256 becomes 0 and 300 becomes 44.
  if (board && board->vertex) board->vertex->alpha = static_cast<std::uint8_t>(alpha);
}

void TextLetter::SetColour(std::uint32_t colour) {
  if (!board || !board->vertex) return;
  auto& vertex = *board->vertex;
  // The same colour on all four corners gives a flat tint with no gradient.
  vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = colour;
}

}  // namespace Objects
