#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/text/FontFaces.h"
#include "platform/text/GlyphCache.h"
#include "platform/text/LetterStyle.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Platform {

// How a content face name was served.
enum class FaceMatch {
  Named,        // an installed face stands for the name
  Substituted,  // the name is not installed; the nearest installed face drew instead
  Missing,      // no font at all: nothing is measured or drawn
};

// The face for a content face name (cp932): sets `file` and returns Named or Substituted,
// or returns Missing.
using FaceLookup = std::function<FaceMatch(const std::string& faceName, FontFile& file)>;

// Measures and draws the text of display objects as the platform's text services did:
// extents of a font given in points on a 96 dpi screen, and glyph paths drawn bold at an
// em size in pixels with a soft shadow, a fill and an outline pen, antialiased, onto a
// transparent canvas. Rendered glyphs are cached within a memory budget.
class GlyphRasterizer {
public:
  static constexpr std::size_t kDefaultCacheBudget = 8u << 20;

  // An empty lookup finds the installed faces, and the nearest one for a name that is not.
  explicit GlyphRasterizer(FaceLookup lookup = nullptr, std::size_t cacheBudget = kDefaultCacheBudget);
  ~GlyphRasterizer();
  GlyphRasterizer(const GlyphRasterizer&) = delete;
  GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

  // The one the engine draws its texts with.
  static GlyphRasterizer& Shared();

  // Extent of `text` (cp932) in the face at `points` points: the sum of the advances, and
  // the cell height (ascent plus descent). Both 0 when the face is Missing.
  FaceMatch MeasureText(const std::string& faceName, int points, const std::string& text, int& cx, int& cy);

  // Draws a letter (cp932) bold at an em of the style's size in pixels onto a canvas of
  // the letter's extent at that size in points, widened for the glyph path's margins: a
  // one-byte letter half as wide again, every letter a fifth of its extent wider and a
  // tenth taller. The cell's top-left corner lies at the canvas origin; drawn in this
  // order: the shadow offset by a tenth of the em at a quarter opacity, the fill, then a
  // pen of the line colour at three quarters opacity (or, without a line, of the fore
  // colour, opaque). `image` is null when the extent is empty (a Missing face included)
  // or larger than a texture can be.
  FaceMatch RenderLetter(const LetterStyle& style, const std::string& character, std::shared_ptr<const Image>& image);

  // Replaces the face lookup (an empty one restores the installed faces, nearest first)
  // and forgets every face found and glyph drawn so far.
  void SetFaceLookup(FaceLookup lookup);
  std::size_t CacheBytes() const;
  std::size_t CachedGlyphs() const;

private:
  // A content face name as served: how, and by which open face (null when Missing).
  struct Face {
    FaceMatch match = FaceMatch::Missing;
    std::string fileKey;
    FT_FaceRec_* handle = nullptr;
  };

  const Face& FindFace(const std::string& faceName);
  // The extent of MeasureText, of a face already found.
  static void Extent(const Face& face, int points, const std::u32string& text, int& cx, int& cy);
  std::shared_ptr<const Image> Draw(const Face& face, const LetterStyle& style, const std::u32string& text,
                                    int width, int height);
  FT_FaceRec_* OpenFace(const FontFile& file, const std::string& fileKey);
  void ForgetFaces();

  mutable std::mutex mutex;
  FaceLookup lookup;
  FT_LibraryRec_* library = nullptr;
  std::map<std::string, Face> faces;              // by content face name
  std::map<std::string, FT_FaceRec_*> openFaces;  // by file and index
  GlyphCache cache;
};

}  // namespace Platform
