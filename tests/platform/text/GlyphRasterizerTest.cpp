#include "platform/text/GlyphRasterizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/text/FontFaces.h"

namespace {

using Platform::FaceMatch;
using Platform::FontFile;
using Platform::Image;
using Platform::GlyphRasterizer;
using Platform::LetterStyle;

struct Pixel {
  int b, g, r, a;
};

Pixel At(const Image& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Installed faces only, as the shared rasterizer finds them, without a stand-in.
FaceMatch InstalledOnly(const std::string& faceName, FontFile& file) {
  auto found = Platform::ResolveFontFile(faceName);
  if (!found) return FaceMatch::Missing;
  file = *found;
  return FaceMatch::Named;
}

FaceMatch NoFonts(const std::string&, FontFile&) { return FaceMatch::Missing; }

// The monospaced gothic at an em of `em` pixels.
Platform::FontKey Gothic(int em = 22) { return {"ＭＳ ゴシック", em}; }

std::shared_ptr<const Image> Render(GlyphRasterizer& glyphs, const std::string& character, const LetterStyle& style) {
  std::shared_ptr<const Image> image;
  EXPECT_EQ(glyphs.RenderLetter(style, character, image), FaceMatch::Named);
  return image;
}

TEST(GlyphRasterizerTest, ExtentsAreAdvancesAndCellOfTheEmAtNinetySixDpi) {
  GlyphRasterizer glyphs(InstalledOnly);
  struct Case {
    int points, em;
  };
  // The monospaced gothic: a kanji advances one em, a Latin letter half of one.
  for (const Case c : {Case{9, 12}, Case{22, 29}, Case{100, 133}}) {
    int cx = 0, cy = 0;
    EXPECT_EQ(glyphs.MeasureText("ＭＳ ゴシック", c.points, "漢", cx, cy), FaceMatch::Named);
    EXPECT_EQ(cx, c.em) << c.points;
    EXPECT_GE(cy, c.em) << c.points;
    EXPECT_LE(cy, c.em * 3 / 2) << c.points;
    int halfWidth = 0, twoLetters = 0, cellHeight = 0;
    glyphs.MeasureText("ＭＳ ゴシック", c.points, "A", halfWidth, cellHeight);
    glyphs.MeasureText("ＭＳ ゴシック", c.points, "AB", twoLetters, cellHeight);
    EXPECT_NEAR(halfWidth, c.em / 2.0, 0.5) << c.points;
    EXPECT_EQ(twoLetters, 2 * halfWidth) << c.points;
    EXPECT_EQ(cellHeight, cy) << c.points;
  }
  int cx = -1, cy = -1;
  glyphs.MeasureText("ＭＳ ゴシック", 0, "漢", cx, cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
}

TEST(GlyphRasterizerTest, ALettersCanvasIsItsExtentWidenedForThePathsMargins) {
  GlyphRasterizer glyphs(InstalledOnly);
  struct Case {
    std::string character;
    int size;
  };
  // One-byte letters half as wide again; every letter a fifth of its extent wider and a
  // tenth taller; the extent at the size in points, the path at the size in pixels.
  for (const Case& c : {Case{"W", 22}, Case{"漢", 22}, Case{"i", 9}, Case{"ruby", 12}}) {
    int cx = 0, cy = 0;
    glyphs.MeasureText("ＭＳ ゴシック", c.size, c.character, cx, cy);
    auto image = Render(glyphs, c.character, {.font = Gothic(c.size)});
    ASSERT_TRUE(image) << c.character;
    EXPECT_EQ(image->width, cx + (c.character.size() == 1 ? cx / 2 : 0) + cx / 5) << c.character;
    EXPECT_EQ(image->height, cy + cy / 10) << c.character;
  }
  EXPECT_EQ(Render(glyphs, "漢", {.font = Gothic()})->width, 29 + 29 / 5);
}

TEST(GlyphRasterizerTest, FillIsAntialiasedStraightAlphaWithItsCounterOpen) {
  GlyphRasterizer glyphs(InstalledOnly);
  // Green fill and pen, no shadow, no line.
  const LetterStyle style{.font = Gothic(), .foreColour = 0xFF00FF00u, .withShadow = false, .withLine = false};
  auto image = Render(glyphs, "口", style);
  ASSERT_TRUE(image);
  int opaque = 0, partial = 0, inkLeft = image->width, inkRight = -1, inkTop = image->height, inkBottom = -1;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const Pixel p = At(*image, x, y);
      if (p.a == 0) continue;
      // Straight alpha: even the edge pixels carry the full colour.
      EXPECT_EQ(p.g, 255);
      EXPECT_EQ(p.r, 0);
      EXPECT_EQ(p.b, 0);
      (p.a == 255 ? opaque : partial)++;
      inkLeft = std::min(inkLeft, x);
      inkRight = std::max(inkRight, x);
      inkTop = std::min(inkTop, y);
      inkBottom = std::max(inkBottom, y);
    }
  }
  EXPECT_GT(opaque, 40);
  EXPECT_GT(partial, 0);
  // The path starts a sixth of an em in; the glyph sits inside a 22 px em, bold.
  EXPECT_GE(inkLeft, 2);
  EXPECT_LE(inkRight - inkLeft, 24);
  EXPECT_LE(inkBottom, 26);
  EXPECT_EQ(At(*image, (inkLeft + inkRight) / 2, (inkTop + inkBottom) / 2).a, 0);
}

TEST(GlyphRasterizerTest, ShadowLiesATenthOfTheEmDownRightAtAQuarterOpacity) {
  GlyphRasterizer glyphs(InstalledOnly);
  struct Case {
    int em, offset;
  };
  for (const Case c : {Case{22, 2}, Case{9, 0}, Case{30, 3}}) {
    LetterStyle style{.font = Gothic(c.em), .foreColour = 0xFFFFFFu, .shadowColour = 0x0000FFu, .withLine = false};
    auto shadowed = Render(glyphs, "口", style);
    style.withShadow = false;
    auto plain = Render(glyphs, "口", style);
    ASSERT_TRUE(plain && shadowed);
    int shadowOnly = 0;
    for (int y = 0; y < plain->height; ++y) {
      for (int x = 0; x < plain->width; ++x) {
        const Pixel s = At(*shadowed, x, y);
        if (At(*plain, x, y).a != 0 || s.a == 0) continue;
        ++shadowOnly;
        EXPECT_LE(s.a, 0x40);
        EXPECT_EQ(s.b, 255);
        EXPECT_EQ(s.r, 0);
        // The glyph itself lies up-left by the offset.
        ASSERT_GE(x, c.offset);
        ASSERT_GE(y, c.offset);
        EXPECT_GT(At(*plain, x - c.offset, y - c.offset).a, 0) << c.em << " at " << x << "," << y;
      }
    }
    if (c.offset == 0) {
      EXPECT_EQ(shadowOnly, 0);
    } else {
      EXPECT_GT(shadowOnly, 4 * c.offset);
    }
  }
}

TEST(GlyphRasterizerTest, OutlineIsAVisibleHairlineOverTheFill) {
  GlyphRasterizer glyphs(InstalledOnly);
  LetterStyle style{.font = Gothic(), .foreColour = 0x00FF00u, .lineColour = 0xFF0000u, .withShadow = false};
  auto lined = Render(glyphs, "口", style);
  style.withLine = false;
  auto plain = Render(glyphs, "口", style);
  ASSERT_TRUE(lined && plain);
  int lineDominant = 0, pureFill = 0;
  for (int y = 0; y < plain->height; ++y) {
    for (int x = 0; x < plain->width; ++x) {
      const Pixel l = At(*lined, x, y);
      const Pixel p = At(*plain, x, y);
      EXPECT_EQ(p.r, 0);  // without a line the pen takes the fill colour
      if (l.a > 0 && l.r > l.g) ++lineDominant;
      if (l.a == 255 && l.g == 255 && l.r == 0) ++pureFill;
      // The pen straddles the path: it reaches at most half a pixel past the fill.
      if (p.a == 0 && l.a > 0) {
        EXPECT_LE(l.a, 0xC0);
      }
    }
  }
  EXPECT_GT(lineDominant, 20);
  EXPECT_GT(pureFill, 0);
}

TEST(GlyphRasterizerTest, FacesThatAreNotThereAreSubstitutedOrDrawNothing) {
  // The engine's own: the nearest installed face, a Japanese one, stands in.
  int cx = 0, cy = 0;
  EXPECT_EQ(GlyphRasterizer::Shared().MeasureText("No Such Face 123", 22, "漢", cx, cy), FaceMatch::Substituted);
  EXPECT_EQ(cx, 29);
  EXPECT_EQ(GlyphRasterizer::Shared().MeasureText("メイリオ", 22, "漢", cx, cy), FaceMatch::Named);

  GlyphRasterizer none(NoFonts);
  EXPECT_EQ(none.MeasureText("ＭＳ ゴシック", 22, "漢", cx, cy), FaceMatch::Missing);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  std::shared_ptr<const Image> image;
  EXPECT_EQ(none.RenderLetter({.font = {"ＭＳ ゴシック", 22}}, "漢", image), FaceMatch::Missing);
  EXPECT_FALSE(image);
}

TEST(GlyphRasterizerTest, CacheReturnsTheSameGlyphUntilItIsCrowdedOutOfItsBudget) {
  GlyphRasterizer glyphs(InstalledOnly, 64 * 1024);
  LetterStyle style{.font = Gothic(), .foreColour = 0xFFFFFFu, .lineColour = 0x303030u};
  auto first = Render(glyphs, "漢", style);
  EXPECT_EQ(Render(glyphs, "漢", style), first);
  style.foreColour = 0xFFFFFEu;
  EXPECT_NE(Render(glyphs, "漢", style), first);
  style.foreColour = 0xFFFFFFu;
  EXPECT_EQ(glyphs.CachedGlyphs(), 2u);

  const std::string kana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも";
  for (std::size_t i = 0; i < kana.size(); i += 2) {
    Render(glyphs, kana.substr(i, 2), style);
    EXPECT_LE(glyphs.CacheBytes(), 64u * 1024);
  }
  auto again = Render(glyphs, "漢", style);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->pixels, first->pixels);
}

}  // namespace
