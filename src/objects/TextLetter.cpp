#include "objects/TextLetter.h"

#include <cstring>
#include <set>

#include "debug/DebugManager.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "platform/GlyphRasterizer.h"
#include "variables/Preference.h"

namespace Objects {
namespace {

constexpr const char* kFallbackFace = "ＭＳ ゴシック";

// The face a key names, unless the default face is missing: then every text uses the
// fallback face at the key's size.
std::string FaceOf(const FontKey& key) {
  auto* preference = Variable::Preference::GetInstance();
  if (preference && preference->DefaultFontInstalled() == 0) return kFallbackFace;
  return key.face;
}

// Tells once per face that it is drawn with another face, or not at all.
void ReportFace(const std::string& face, Platform::FaceMatch match) {
  static std::set<std::string> reported;
  if (match == Platform::FaceMatch::Named || !reported.insert(face).second) return;
  Debug::DebugManager::Log(match == Platform::FaceMatch::Substituted
                               ? "フォントがインストールされていません。代わりのフォントで表示します。(" + face + ")"
                               : "フォントがインストールされていません。文字を表示できません。(" + face + ")");
}

}  // namespace

TextLetter::~TextLetter() {
  if (auto* manager = Drawing::TextureBoardManager::GetInstance()) manager->ReleaseBoard(board);
}

void TextLetter::MeasureGlyph(const std::string& face, int size, const std::string& character, int& width,
                              int& height) {
  int cx = 0, cy = 0;
  ReportFace(face, Platform::GlyphRasterizer::Shared().MeasureText(face, size, character, cx, cy));
  const int measured = cx;
  if (character.size() == 1) cx += cx / 2;
  width = cx + measured / 5;
  height = cy + cy / 10;
}

void TextLetter::Create(const FontKey& key, const std::string& character, std::uint32_t colour, int withShadow,
                        int withLine, std::uint32_t foreColour, std::uint32_t shadowColour,
                        std::uint32_t lineColour) {
  if (character.empty()) return;
  const std::string face = FaceOf(key);
  int width = 0, height = 0;
  MeasureGlyph(face, key.size, character, width, height);
  auto* manager = Drawing::TextureBoardManager::GetInstance();
  board = manager && width > 0 && height > 0 ? manager->CreateBlankBoard(width, height, 1) : nullptr;
  if (!board) {
    Debug::DebugManager::Log("TextLetter: create board failed.(" + character + ")");
    return;
  }
  DrawGlyphPath(face, key.size, character, withShadow, withLine, foreColour, shadowColour, lineColour);
  board->SetSourceRect(0, 0);
  SetColour(colour);
}

void TextLetter::DrawGlyphPath(const std::string& face, int size, const std::string& character, int withShadow,
                               int withLine, std::uint32_t foreColour, std::uint32_t shadowColour,
                               std::uint32_t lineColour) {
  Drawing::Texture* texture = board->GetWritableTexture();
  if (!texture) return;
  const Platform::GlyphStyle style{withShadow != 0, withLine != 0, foreColour, shadowColour, lineColour};
  std::shared_ptr<const Platform::Image> image;
  Platform::GlyphRasterizer::Shared().RenderText(face, size, character, style, texture->width, texture->height, image);
  Platform::LockedRect locked;
  if (!image || !texture->d3dTexture->LockRect(0, 0, image->width, image->height, locked)) return;
  const std::size_t rowBytes = static_cast<std::size_t>(image->width) * 4;
  for (int row = 0; row < image->height; ++row)
    std::memcpy(locked.pBits + static_cast<std::ptrdiff_t>(row) * locked.Pitch, &image->pixels[row * rowBytes], rowBytes);
  texture->d3dTexture->UnlockRect();
}

void TextLetter::Draw(const Platform::Matrix* parent) {
  if (!board) return;
  Platform::Matrix matrix = Platform::Matrix::Translation(static_cast<float>(x), static_cast<float>(y), 0.0f);
  if (parent) matrix = *parent * matrix;
  board->Draw(&matrix);
}

int TextLetter::GetWidth() const { return board && board->vertex ? board->vertex->width : 0; }
int TextLetter::GetHeight() const { return board && board->vertex ? board->vertex->height : 0; }
int TextLetter::GetAlpha() const { return board && board->vertex ? board->vertex->alpha : 255; }

void TextLetter::SetAlpha(int alpha) {
  if (board && board->vertex) board->vertex->alpha = static_cast<std::uint8_t>(alpha);
}

void TextLetter::SetColour(std::uint32_t colour) {
  if (!board || !board->vertex) return;
  auto& vertex = *board->vertex;
  vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = colour;
}

}  // namespace Objects
