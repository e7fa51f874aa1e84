/*
 * Measures text and draws single letters with FreeType, producing straight-alpha B, G, R, A
 * images. A face name is resolved once through `lookup`, and the result is kept in `faces`. Its
 * file is opened once per path and index in `openFaces`. RenderLetter looks in the cache, sizes a
 * canvas from Extent, and has Draw paint the bolded outlines in up to three layers: shadow, fill,
 * then stroke. One mutex guards the faces, the open handles, the cache and the library.
 * ForgetFaces closes all of them together.
 */
#include "platform/text/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <vector>

#include "platform/gl/ImageCodec.h"
#include "util/TextUtility.h"

namespace Platform {
namespace {

// Glyph paths are drawn as designed, unhinted, and never from embedded bitmaps.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
// Alpha, out of 255, that each layer is painted with.
constexpr unsigned kShadowAlpha = 0x40;
constexpr unsigned kFillAlpha = 0xFF;
constexpr unsigned kLineAlpha = 0xC0;
constexpr double kLinePenWidth = 0.1;
constexpr double kForePenWidth = 0.2;

// The lookup used when none is given. It tries the named face, then the nearest face, and reports
// Missing when neither is found.
FaceMatch InstalledOrNearest(const std::string& faceName, FontFile& file) {
  if (auto named = ResolveFontFile(faceName)) {
    file = *named;
    return FaceMatch::Named;
  }
  if (auto nearest = NearestFontFile(faceName)) {
    file = *nearest;
    return FaceMatch::Substituted;
  }
  return FaceMatch::Missing;
}

// Pairs UTF-16 surrogates into one code point: 0xD83D, 0xDE00 give 0x10000 + (0x3D << 10) + 0x200
// = 0x1F600. A surrogate without a partner is kept as its own value.
std::u32string CodePoints(const std::string& text) {
  const std::u16string wide = Utility::ToWideChar(text);
  std::u32string points;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    points.push_back(c);
  }
  return points;
}

// The cell of a face in font units: the Windows ascent and descent of its OS/2 table,
// which the platform's text extents were measured with, else the face's own.
void CellMetrics(FT_Face face, long& ascent, long& descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->ascender;
    // FreeType's descender is negative, so it is flipped to a positive depth below the baseline.
    descent = -face->descender;
  }
}

// Font units to pixels at an em, rounded; in 26.6 fixed point with `subpixel`.
long ToPixels(long units, int em, FT_Face face, bool subpixel = false) {
  const long scale = subpixel ? 64 : 1;
  // Rounds to nearest. For 1800 units at a 16-pixel em with 2048 units per em, the result is 14,
  // or 900 in 26.6.
  return (units * em * scale + face->units_per_EM / 2) / face->units_per_EM;
}

// Antialiased coverage of a canvas, rows top first.
struct Coverage {
  Coverage(int width, int height) : width(width), height(height), values(static_cast<std::size_t>(width) * height) {}
  int width;
  int height;
  std::vector<std::uint8_t> values;
};

void AddSpans(int y, int count, const FT_Span* spans, void* user) {
  auto& coverage = *static_cast<Coverage*>(user);
  // y = 0 is the bottom pixel row, so it lands in the last row of the canvas.
  const int row = coverage.height - 1 - y;  // the rasterizer counts rows from the bottom
  if (row < 0 || row >= coverage.height) return;
  std::uint8_t* line = &coverage.values[static_cast<std::size_t>(row) * coverage.width];
  for (int i = 0; i < count; ++i) {
    // Spans are clipped to the row, and coverage adds up, saturating at 255: 200 plus 100 gives
    // 255.
    const int end = std::min<int>(spans[i].x + spans[i].len, coverage.width);
    for (int x = std::max<int>(spans[i].x, 0); x < end; ++x)
      line[x] = static_cast<std::uint8_t>(std::min(255, line[x] + spans[i].coverage));
  }
}

void Rasterize(FT_Library library, FT_Outline& outline, Coverage& coverage) {
  FT_Raster_Params params{};
  // DIRECT hands spans to AddSpans instead of filling a bitmap, and CLIP keeps them inside
  // `clip_box`.
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = AddSpans;
  params.user = &coverage;
  params.clip_box = {0, 0, coverage.width, coverage.height};
  FT_Outline_Render(library, &outline, &params);
}

// Paints `rgb` at `alpha` scaled by the coverage over straight-alpha B, G, R, A pixels.
void Compose(std::vector<std::uint8_t>& pixels, const Coverage& coverage, std::uint32_t rgb, unsigned alpha) {
  // The low byte lands in the first pixel byte, B, so the colour is read as 0xRRGGBB.
  const unsigned source[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
  for (std::size_t i = 0; i < coverage.values.size(); ++i) {
    // At the shadow alpha 0x40 and coverage 128, sa = (64 * 128 + 127) / 255 = 32.
    const unsigned sa = (alpha * coverage.values[i] + 127) / 255;
    if (sa == 0) continue;
    std::uint8_t* p = &pixels[i * 4];
    const unsigned sourceWeight = sa * 255;
    const unsigned destinationWeight = p[3] * (255 - sa);
    // This is "over" in straight alpha with weights scaled by 255. `total` is never zero here
    // because sa > 0. An opaque source (sa 255) gives a destination weight of 0, so the colour
    // becomes the source and the alpha (65025 + 127) / 255 = 255.
    const unsigned total = sourceWeight + destinationWeight;
    for (int c = 0; c < 3; ++c)
      p[c] = static_cast<std::uint8_t>((source[c] * sourceWeight + p[c] * destinationWeight + total / 2) / total);
    p[3] = static_cast<std::uint8_t>((total + 127) / 255);
  }
}

// The outlines of a text's glyphs, placed on the canvas.
class GlyphPath {
public:
  GlyphPath() = default;
  GlyphPath(const GlyphPath&) = delete;
  GlyphPath& operator=(const GlyphPath&) = delete;
  // The path owns the glyph copies that FT_Get_Glyph made.
  ~GlyphPath() {
    for (FT_Glyph glyph : glyphs) FT_Done_Glyph(glyph);
  }

  // Adds the face's glyph slot, moved by (x, y) in 26.6 raster units; false when the
  // slot holds no outline.
  bool Add(FT_GlyphSlot slot, FT_Pos x, FT_Pos y, FT_Pos bolden) {
    FT_Glyph glyph = nullptr;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || FT_Get_Glyph(slot, &glyph) != 0) return false;
    glyphs.push_back(glyph);
    FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    // Emboldening happens before the move, so it widens the outline about its own design position.
    if (bolden > 0) FT_Outline_Embolden(&outline, bolden);
    FT_Outline_Translate(&outline, x, y);
    return true;
  }
  void Translate(FT_Pos x, FT_Pos y) {
    for (FT_Glyph glyph : glyphs) FT_Outline_Translate(&Outline(glyph), x, y);
  }
  // Alternate fill: overlapping parts of one contour set cancel out.
  void Fill(FT_Library library, Coverage& coverage) {
    for (FT_Glyph glyph : glyphs) {
      FT_Outline& outline = Outline(glyph);
      // Each glyph is rasterized separately, so overlaps between two glyphs add coverage rather
      // than cancelling.
      outline.flags |= FT_OUTLINE_EVEN_ODD_FILL;
      Rasterize(library, outline, coverage);
    }
  }
  // Strokes every contour with a pen `width` pixels wide, centred on the path.
  void Stroke(FT_Library library, double width, Coverage& coverage) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) return;
    // The radius is half the width in 26.6 (width * 64 / 2), so a 1.0-pixel pen gives a radius of
    // 32. The miter limit is 10 in 16.16.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(width * 32), FT_STROKER_LINECAP_BUTT, FT_STROKER_LINEJOIN_MITER,
                   10 << 16);
    for (FT_Glyph glyph : glyphs) {
      FT_UInt points = 0, contours = 0;
      // Contours are taken as closed. A glyph the stroker cannot parse or count is skipped.
      if (FT_Stroker_ParseOutline(stroker, &Outline(glyph), false) != 0 ||
          FT_Stroker_GetCounts(stroker, &points, &contours) != 0)
        continue;
      FT_Outline stroked{};
      if (FT_Outline_New(library, points, static_cast<FT_Int>(contours), &stroked) != 0) continue;
      // FT_Outline_New sets the counts to the capacity, and the export appends after the current
      // counts, so they are reset to zero first.
      stroked.n_points = 0;
      stroked.n_contours = 0;
      FT_Stroker_Export(stroker, &stroked);
      Rasterize(library, stroked, coverage);
      FT_Outline_Done(library, &stroked);
    }
    FT_Stroker_Done(stroker);
  }

private:
  static FT_Outline& Outline(FT_Glyph glyph) { return reinterpret_cast<FT_OutlineGlyph>(glyph)->outline; }
  std::vector<FT_Glyph> glyphs;
};

// The glyph path of `text` at an em in pixels, bold: the line's cell starts at the canvas
// origin after the default layout's leading margin of a sixth of an em.
void BuildPath(FT_Face face, int emPixels, const std::u32string& text, int height, GlyphPath& path) {
  long ascent = 0, descent = 0;
  CellMetrics(face, ascent, descent);
  // The rasterizer's y runs upward, so the baseline sits the ascent below the canvas top. For
  // height 18 and an ascent of 900 (26.6), it is 1152 - 900 = 252.
  const FT_Pos baseline = static_cast<FT_Pos>(height) * 64 - ToPixels(ascent, emPixels, face, true);
  // Faces not already bold are widened by an em / 24. At em 24 that is 64, one pixel.
  const FT_Pos bolden = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 0 : emPixels * 64 / 24;
  FT_Pos pen = emPixels * 64 / 6;
  for (char32_t c : text) {
    // A glyph that fails to load is skipped and adds no advance.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), kLoadFlags) != 0) continue;
    path.Add(face->glyph, pen, baseline, bolden);
    // The linear advance is 16.16, so shifting right by 10 gives 26.6: 24 px is 1572864 >> 10 =
    // 1536.
    pen += face->glyph->linearHoriAdvance >> 10;
  }
}

}  // namespace

// A null lookup falls back to InstalledOrNearest.
GlyphRasterizer::GlyphRasterizer(FaceLookup lookup, std::size_t cacheBudget)
    : lookup(lookup ? std::move(lookup) : InstalledOrNearest), cache(cacheBudget) {}

GlyphRasterizer::~GlyphRasterizer() {
  ForgetFaces();
  // FreeType faces are closed before the library that made them.
  if (library) FT_Done_FreeType(library);
}

GlyphRasterizer& GlyphRasterizer::Shared() {
  // Built on first use.
  static GlyphRasterizer shared;
  return shared;
}

void GlyphRasterizer::ForgetFaces() {
  for (auto& [key, handle] : openFaces) FT_Done_Face(handle);
  openFaces.clear();
  faces.clear();
  // The cached images were drawn with the faces just closed, so they go too.
  cache.Clear();
}

void GlyphRasterizer::SetFaceLookup(FaceLookup replacement) {
  std::lock_guard<std::mutex> guard(mutex);
  ForgetFaces();
  lookup = replacement ? std::move(replacement) : InstalledOrNearest;
}

std::size_t GlyphRasterizer::CacheBytes() const {
  std::lock_guard<std::mutex> guard(mutex);
  return cache.Bytes();
}

std::size_t GlyphRasterizer::CachedGlyphs() const {
  std::lock_guard<std::mutex> guard(mutex);
  return cache.Size();
}

FT_FaceRec_* GlyphRasterizer::OpenFace(const FontFile& file, const std::string& fileKey) {
  // Names that resolve to the same path and index share one FT_Face.
  if (auto open = openFaces.find(fileKey); open != openFaces.end()) return open->second;
  // The library is created on the first open; a failed attempt is tried again on the next call.
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
  // A face that is not scalable, or has no Unicode charmap, is closed, and FindFace reports
  // Missing for it.
  if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  openFaces.emplace(fileKey, face);
  return face;
}

const GlyphRasterizer::Face& GlyphRasterizer::FindFace(const std::string& faceName) {
  // The result is kept per name, Missing included, so the lookup runs once per name until
  // ForgetFaces.
  auto [entry, inserted] = faces.try_emplace(faceName);
  Face& face = entry->second;
  if (!inserted) return face;
  FontFile file;
  face.match = lookup(faceName, file);
  if (face.match == FaceMatch::Missing) return face;
  face.fileKey = file.path + '#' + std::to_string(file.index);
  face.handle = OpenFace(file, face.fileKey);
  if (!face.handle) face.match = FaceMatch::Missing;
  return face;
}

void GlyphRasterizer::Extent(const Face& face, int points, const std::u32string& text, int& cx, int& cy) {
  cx = cy = 0;
  // A font given in tenths of a point on a 96 dpi screen: its em in whole pixels.
  const long em = (static_cast<long>(points) * 10 * 96 + 360) / 720;
  if (!face.handle || em <= 0 || FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(em)) != 0) return;
  long width = 0;
  for (char32_t c : text) {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face.handle, FT_Get_Char_Index(face.handle, c), kLoadFlags, &advance) == 0)
      width += (advance + 0x8000) >> 16;
  }
  long ascent = 0, descent = 0;
  CellMetrics(face.handle, ascent, descent);
  cx = static_cast<int>(width);
  // Ascent and descent are rounded separately, then added.
  cy = static_cast<int>(ToPixels(ascent, static_cast<int>(em), face.handle) +
                        ToPixels(descent, static_cast<int>(em), face.handle));
}

FaceMatch GlyphRasterizer::MeasureText(const std::string& faceName, int points, const std::string& text, int& cx,
                                       int& cy) {
  std::lock_guard<std::mutex> guard(mutex);
  const Face& face = FindFace(faceName);
  Extent(face, points, CodePoints(text), cx, cy);
  return face.match;
}

FaceMatch GlyphRasterizer::RenderLetter(const LetterStyle& style, const std::string& character,
                                        std::shared_ptr<const Image>& image) {
  std::lock_guard<std::mutex> guard(mutex);
  const Face& face = FindFace(style.font.face);
  const GlyphKey key{style, character};
  // On a hit the letter is not measured again; the key holds every style field that changes the
  // pixels.
  if ((image = cache.Find(key))) return face.match;
  const std::u32string text = CodePoints(character);
  int cx = 0, cy = 0;
  Extent(face, style.font.size, text, cx, cy);
  // The canvas is the extent plus a fifth, plus half again for a one-byte character. With cx 10
  // and cy 20, "A" gets 10 + 5 + 2 = 17 by 20 + 2 = 22.
  const int width = cx + (character.size() == 1 ? cx / 2 : 0) + cx / 5;
  const int height = cy + cy / 10;
  // `image` stays null from the missed Find, and nothing is cached.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return face.match;
  image = Draw(face, style, text, width, height);
  cache.Insert(key, image);
  return face.match;
}

std::shared_ptr<const Image> GlyphRasterizer::Draw(const Face& face, const LetterStyle& style,
                                                   const std::u32string& text, int width, int height) {
  auto drawn = std::make_shared<Image>();
  drawn->width = width;
  drawn->height = height;
  drawn->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  const int emPixels = style.font.size;
  // A face that cannot be sized still yields the transparent canvas, which RenderLetter caches.
  if (!face.handle || emPixels <= 0 || FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(emPixels)) != 0)
    return drawn;
  GlyphPath path;
  BuildPath(face.handle, emPixels, text, height, path);
  if (style.withShadow) {
    // The shadow is moved right and down by a tenth of an em in whole pixels, then the path is
    // moved back for the fill.
    const FT_Pos offset = static_cast<FT_Pos>(emPixels / 10) * 64;
    Coverage shadow(width, height);
    path.Translate(offset, -offset);
    path.Fill(library, shadow);
    path.Translate(-offset, offset);
    Compose(drawn->pixels, shadow, style.shadowColour, kShadowAlpha);
  }
  Coverage fill(width, height);
  path.Fill(library, fill);
  Compose(drawn->pixels, fill, style.foreColour, kFillAlpha);
  // A pen thinner than a pixel still draws a one-pixel hairline.
  Coverage line(width, height);
  path.Stroke(library, std::max(style.withLine ? kLinePenWidth : kForePenWidth, 1.0), line);
  // The stroke layer uses the line colour at kLineAlpha when `withLine` is set, else the fore
  // colour at full alpha over the fill.
  Compose(drawn->pixels, line, style.withLine ? style.lineColour : style.foreColour,
          style.withLine ? kLineAlpha : kFillAlpha);
  return drawn;
}

}  // namespace Platform
