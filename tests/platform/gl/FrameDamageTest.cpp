/*
 * Tests FrameDamage::Compare, which takes the previous frame's draw keys, or null, and the current
 * frame's draw commands. It decides whether the frame is unchanged, needs only a rectangle of each
 * target redrawn, or must be drawn whole; For then gives the rectangle for a target's stamp. The
 * helpers build keys the way the board code draws: clears, pixel-camera alpha-blended quads, and
 * the screen copied one to one onto the back buffer. Parameterised suites cover frames that must
 * be drawn whole and multi-target decisions with exact rectangles. A last group checks
 * QuadGeometry::IsCopy, which accepts only a quad that maps texels one to one onto pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <GL/glcorearb.h>

#include "platform/gl/FrameDamage.h"
#include "platform/gl/QuadGeometry.h"

namespace {

using Platform::DrawCommand;
using Platform::DrawKey;
using Platform::FrameDamage;
using Platform::Matrix;
using Platform::PixelRect;

// Target size used by every key unless a test sets its own; ClearOf and Board default to it.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
// Stamps: the back buffer, the screen target and two pictures.
constexpr std::uint64_t kBack = 1, kScreen = 2, kPicture = 10, kOtherPicture = 11;

DrawKey ClearOf(std::uint64_t target, int width = kWidth, int height = kHeight) {
  DrawKey key;
  key.kind = DrawKey::Kind::Clear;
  key.target = target;
  key.targetWidth = width;
  key.targetHeight = height;
  key.clearColour = 0x00FFFFFFu;
  return key;
}

// A board of `width` x `height` at (x, y) showing all of `texture`, drawn as the board
// code draws it: pixel camera, alpha blended, point sampled.
DrawKey Board(std::uint64_t target, int x, int y, int width, int height, std::uint64_t texture = 0,
              const Matrix& turn = Matrix::Identity()) {
  DrawKey key;
  key.target = target;
  key.targetWidth = kWidth;
  key.targetHeight = kHeight;
  key.viewport = Platform::Viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
  // Maps pixel coordinates with y growing downward, so after the world translation vertex
  // positions are target pixels.
  key.projection = Matrix::OrthoOffCenterLH(0.0f, kWidth, kHeight, 0.0f, 0.0f, 1000.0f);
  key.view = Matrix::Identity();
  // World is turn times translation, so the turn acts about the board's own origin before the
  // board is moved to (x, y); the turned-board test relies on this.
  key.world = turn * Matrix::Translation(static_cast<float>(x), static_cast<float>(y), 0.0f);
  key.blend = true;
  key.blendEquation = GL_FUNC_ADD;
  key.blendSource = GL_SRC_ALPHA;
  key.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
  key.texture = texture;
  // An untextured board (texture 0) carries a texture size of zero.
  key.textureWidth = texture ? width : 0;
  key.textureHeight = texture ? height : 0;
  // The corners are shifted half a pixel up and left, and u, v run from 0 to 1, so a board w
  // pixels wide spans w pixels texel for texel; the copy tests' AsDrawn case is accepted in
  // exactly this layout.
  const float right = width - 0.5f, bottom = height - 0.5f;
  const float corners[4][4] = {{right, -0.5f, 1, 0}, {right, bottom, 1, 1}, {-0.5f, -0.5f, 0, 0}, {-0.5f, bottom, 0, 1}};
  for (int i = 0; i < 4; ++i)
    key.vertices[i] = Platform::QuadVertex{corners[i][0], corners[i][1], 0.0f, 0xFFFFFFFFu, corners[i][2], corners[i][3]};
  return key;
}

// The screen target drawn one to one onto the back buffer.
DrawKey ScreenCopy() { return Board(kBack, 0, 0, kWidth, kHeight, kScreen); }

std::vector<DrawCommand> Frame(std::initializer_list<DrawKey> keys) {
  std::vector<DrawCommand> frame;
  // Only the key is filled in; the other two members stay null because these tests compare keys
  // alone.
  for (const DrawKey& key : keys) frame.push_back(DrawCommand{key, nullptr, nullptr});
  return frame;
}

std::vector<DrawKey> Keys(const std::vector<DrawCommand>& frame) {
  std::vector<DrawKey> keys;
  for (const DrawCommand& command : frame) keys.push_back(command.key);
  return keys;
}

// A frame as the scene manager draws one: the back buffer and the screen cleared, a
// background and a moving board on the screen, the screen copied onto the back buffer.
std::vector<DrawCommand> Stage(int moverX, std::uint64_t moverTexture = kOtherPicture) {
  return Frame({ClearOf(kBack), ClearOf(kScreen), Board(kScreen, 0, 0, kWidth, kHeight, kPicture),
                Board(kScreen, moverX, 40, 16, 16, moverTexture), ScreenCopy()});
}

// The previous frame goes in as keys through a pointer, since a null pointer stands for nothing
// known about the targets.
FrameDamage Compare(const std::vector<DrawCommand>& previous, const std::vector<DrawCommand>& current) {
  const std::vector<DrawKey> keys = Keys(previous);
  return FrameDamage::Compare(&keys, current);
}

TEST(FrameDamageTest, TheSameDrawsAgainChangeNothing) {
  EXPECT_EQ(Compare(Stage(5), Stage(5)).Result(), FrameDamage::Outcome::Unchanged);
}

TEST(FrameDamageTest, AMovedBoardChangesItsOldAndNewPlaceOnTheScreenAndOnTheBackBuffer) {
  const FrameDamage damage = Compare(Stage(5), Stage(100));
  ASSERT_EQ(damage.Result(), FrameDamage::Outcome::Partial);
  const PixelRect screen = damage.For(kScreen);
  // The board moves from x = 5 to 100 with width 16, so the old and new places span 5 to 116 and
  // 40 to 56. The outer bound allows two pixels of margin on each side.
  EXPECT_TRUE(screen.Contains(PixelRect{5, 40, 116, 56}));
  EXPECT_TRUE(PixelRect(3, 38, 118, 58).Contains(screen));
  const PixelRect back = damage.For(kBack);
  // The back buffer receives the screen through the copy, so its rectangle covers the screen's and
  // may grow up to five pixels beyond it.
  EXPECT_TRUE(back.Contains(screen));
  EXPECT_TRUE(PixelRect(0, 35, 121, 61).Contains(back));
  // Picture textures are only sampled, never drawn into, so they get no rectangle.
  EXPECT_TRUE(damage.For(kPicture).Empty());
}

TEST(FrameDamageTest, ANewPictureInATextureChangesOnlyTheBoardShowingIt) {
  // Only the mover's texture stamp changes while it stays at x = 60, so the change stays within
  // its 16 by 16 square plus two pixels.
  const FrameDamage damage = Compare(Stage(60, kOtherPicture), Stage(60, kOtherPicture + 100));
  ASSERT_EQ(damage.Result(), FrameDamage::Outcome::Partial);
  EXPECT_TRUE(PixelRect(58, 38, 78, 58).Contains(damage.For(kScreen)));
  EXPECT_TRUE(damage.For(kScreen).Contains(PixelRect{60, 40, 76, 56}));
}

TEST(FrameDamageTest, ATargetTheLastFrameDrewIntoShowsItsNewPicture) {
  // The screen copied, then redrawn; the next frame only copies it again.
  const FrameDamage damage = Compare(Frame({ClearOf(kBack), ScreenCopy(), ClearOf(kScreen), Board(kScreen, 5, 5, 16, 16)}),
                                     Frame({ClearOf(kBack), ScreenCopy()}));
  ASSERT_EQ(damage.Result(), FrameDamage::Outcome::Partial);
  EXPECT_EQ(damage.For(kBack), (PixelRect{0, 0, kWidth, kHeight}));
}

TEST(FrameDamageTest, ABoardPlacedByNoNumberChangesItsWholeTarget) {
  DrawKey lost = Board(kScreen, 5, 5, 16, 16);
  // A NaN in the translation row leaves the board's place unknown, so the whole screen counts as
  // changed.
  lost.world.m[3][0] = std::nanf("");
  const FrameDamage damage = Compare(Frame({ClearOf(kScreen), Board(kScreen, 5, 5, 16, 16)}), Frame({ClearOf(kScreen), lost}));
  ASSERT_EQ(damage.Result(), FrameDamage::Outcome::Partial);
  EXPECT_EQ(damage.For(kScreen), (PixelRect{0, 0, kWidth, kHeight}));
}

TEST(FrameDamageTest, ADrawThatLandsOutsideItsTargetChangesNothing) {
  auto frame = [](int x) { return Frame({ClearOf(kScreen), Board(kScreen, x, 0, 16, 16)}); };
  // Both x = 370 and x = 410 lie beyond the 320-pixel width, so neither draw covers a pixel.
  EXPECT_EQ(Compare(frame(kWidth + 50), frame(kWidth + 90)).Result(), FrameDamage::Outcome::Unchanged);
}

TEST(FrameDamageTest, ATurnedBoardChangesEveryPixelItCovers) {
  // 40 x 40 turned by 45 degrees about its centre at (100, 80): corners 28.3 pixels out.
  const Matrix turn = Matrix::Translation(-20.0f, -20.0f, 0.0f) * Matrix::RotationZ(0.785398f) *
                      Matrix::Translation(20.0f, 20.0f, 0.0f);
  const FrameDamage damage = Compare(Frame({ClearOf(kScreen)}),
                                     Frame({ClearOf(kScreen), Board(kScreen, 80, 60, 40, 40, 0, turn)}));
  const PixelRect changed = damage.For(kScreen);
  // The corners reach 100 ± 28.3 and 80 ± 28.3, from 71.7 to 128.3 and 51.7 to 108.3. The
  // rectangle must cover that span rounded outward and stay within three more pixels.
  EXPECT_TRUE(changed.Contains(PixelRect{72, 52, 129, 109}));
  EXPECT_TRUE(PixelRect(69, 49, 132, 112).Contains(changed));
}

TEST(FrameDamageTest, AScaledCopyCarriesAChangeScaled) {
  // The screen drawn twice its size onto a back buffer of 640 x 360, filtered.
  auto frame = [](int moverX) {
    DrawKey copy = Board(kBack, 0, 0, kWidth, kHeight, kScreen);
    // The copy is scaled by two onto a 640 by 360 back buffer and filtered. A mover going from x =
    // 10 to 30 changes screen columns 10 to 46 and rows 40 to 56, so the back buffer must change
    // at least 20 to 92 by 80 to 112. Up to ten pixels more are allowed for filtering.
    copy.world = Matrix::Scaling(2.0f, 2.0f, 1.0f);
    copy.targetWidth = copy.viewport.Width = 2 * kWidth;
    copy.targetHeight = copy.viewport.Height = 2 * kHeight;
    copy.projection = Matrix::OrthoOffCenterLH(0.0f, 2 * kWidth, 2 * kHeight, 0.0f, 0.0f, 1000.0f);
    copy.filter = Platform::TextureFilter::Linear;
    return Frame({ClearOf(kBack, 2 * kWidth, 2 * kHeight), ClearOf(kScreen), Board(kScreen, moverX, 40, 16, 16), copy});
  };
  const FrameDamage damage = Compare(frame(10), frame(30));
  ASSERT_EQ(damage.Result(), FrameDamage::Outcome::Partial);
  const PixelRect back = damage.For(kBack);
  EXPECT_TRUE(back.Contains(PixelRect{20, 80, 92, 112}));
  EXPECT_TRUE(PixelRect(10, 70, 102, 122).Contains(back));
}

// Each case names a pair of frames; the functions build them only when the test runs.
struct WholeCase {
  const char* name;
  std::function<std::vector<DrawCommand>()> previous;
  std::function<std::vector<DrawCommand>()> current;
};

class FrameDamageWholeTest : public ::testing::TestWithParam<WholeCase> {};

// Frames whose pixels also depend on what the targets held before are carried out whole,
// equal or not.
TEST_P(FrameDamageWholeTest, IsCarriedOutWhole) {
  EXPECT_EQ(Compare(GetParam().previous(), GetParam().current()).Result(), FrameDamage::Outcome::Whole);
}

// The cases: drawing on a target not cleared this frame; copying the screen before clearing and
// redrawing it; drawing on the screen after copying it, with the board moved; and a board that
// samples its own target. The first, second and fourth are Whole even with equal frames.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDamageWholeTest,
    ::testing::Values(
        WholeCase{"DrawsOnAnUnclearedTarget", [] { return Frame({Board(kScreen, 5, 5, 16, 16)}); },
                  [] { return Frame({Board(kScreen, 5, 5, 16, 16)}); }},
        WholeCase{"SamplesTheScreenBeforeClearingIt",
                  [] { return Frame({ClearOf(kBack), ScreenCopy(), ClearOf(kScreen), Board(kScreen, 5, 5, 16, 16)}); },
                  [] { return Frame({ClearOf(kBack), ScreenCopy(), ClearOf(kScreen), Board(kScreen, 5, 5, 16, 16)}); }},
        WholeCase{"DrawsOnTheScreenAfterSamplingIt",
                  [] { return Frame({ClearOf(kBack), ClearOf(kScreen), ScreenCopy(), Board(kScreen, 5, 5, 16, 16)}); },
                  [] { return Frame({ClearOf(kBack), ClearOf(kScreen), ScreenCopy(), Board(kScreen, 9, 5, 16, 16)}); }},
        WholeCase{"SamplesItsOwnTarget",
                  [] { return Frame({ClearOf(kScreen), Board(kScreen, 0, 0, kWidth, kHeight, kScreen)}); },
                  [] { return Frame({ClearOf(kScreen), Board(kScreen, 0, 0, kWidth, kHeight, kScreen)}); }}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

// Two layers (render targets of the screen's size) each cleared and drawn, then drawn onto
// the screen, which is copied onto the back buffer.
constexpr std::uint64_t kLayerA = 3, kLayerB = 4, kThirdPicture = 12;

// Draws a whole layer one to one onto a target, like the screen copy.
DrawKey LayerOnto(std::uint64_t target, std::uint64_t layer) { return Board(target, 0, 0, kWidth, kHeight, layer); }

// Layer A holds two letters of one picture, the first at `letterX`; layer B one picture.
std::vector<DrawKey> Layered(int letterX, std::uint64_t layerBPicture = kPicture) {
  // The edits in the decision cases rely on these positions: 5 and 6 are layer B's clear and
  // board, 7 and 8 draw A and B onto the screen, and 9 is the copy.
  return {ClearOf(kBack),
          ClearOf(kScreen),
          ClearOf(kLayerA),
          Board(kLayerA, letterX, 20, 16, 16, kOtherPicture),
          Board(kLayerA, 100, 20, 16, 16, kOtherPicture),
          ClearOf(kLayerB),
          Board(kLayerB, 50, 100, 32, 16, layerBPicture),
          LayerOnto(kScreen, kLayerA),
          LayerOnto(kScreen, kLayerB),
          ScreenCopy()};
}

// A picture at `letterX` on layer A, layer A onto layer B, layer B onto the screen.
std::vector<DrawKey> Chained(int letterX) {
  return {ClearOf(kBack),   ClearOf(kLayerA), Board(kLayerA, letterX, 20, 16, 16, kPicture),
          ClearOf(kLayerB), LayerOnto(kLayerB, kLayerA), ClearOf(kScreen),
          LayerOnto(kScreen, kLayerB), ScreenCopy()};
}

// The screen copied onto the back buffer, then drawn on again.
std::vector<DrawKey> DrawnAfterSampled() {
  return {ClearOf(kBack), ClearOf(kScreen), ScreenCopy(), Board(kScreen, 5, 5, 16, 16)};
}

std::vector<DrawCommand> Commands(const std::vector<DrawKey>& keys) {
  std::vector<DrawCommand> frame;
  for (const DrawKey& key : keys) frame.push_back(DrawCommand{key, nullptr, nullptr});
  return frame;
}

// Expected rectangles are given for five stamps; kNone means no change for that stamp.
struct DecisionCase {
  const char* name;
  std::function<std::vector<DrawKey>()> previous;
  std::function<std::vector<DrawKey>()> current;
  FrameDamage::Outcome outcome;
  // What For gives for the back buffer, the screen, layer A, layer B and a picture.
  PixelRect back, screen, layerA, layerB, picture;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.name; }

class FrameDamageDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

// Turns a rectangle into text so that a failed comparison prints all four edges.
std::string Describe(const PixelRect& rect) {
  return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
         std::to_string(rect.bottom) + "}";
}

// What the comparison decides for frames of several targets: the outcome and each target's rectangle.
TEST_P(FrameDamageDecisionTest, DecidesEachTargetsRectangle) {
  const DecisionCase& c = GetParam();
  const std::vector<DrawKey> previous = c.previous();
  const FrameDamage damage = FrameDamage::Compare(&previous, Commands(c.current()));
  EXPECT_EQ(damage.Result(), c.outcome);
  const std::pair<std::uint64_t, PixelRect> expected[] = {
      {kBack, c.back}, {kScreen, c.screen}, {kLayerA, c.layerA}, {kLayerB, c.layerB}, {kPicture, c.picture}};
  for (const auto& [stamp, rect] : expected)
    EXPECT_EQ(Describe(damage.For(stamp)), Describe(rect)) << "target " << stamp;
}

// A default rectangle, used by the cases for a stamp with no change.
constexpr PixelRect kNone{};

// In ALetterMovedOnOneLayer the letter moves from x = 5 to 40, so layer A changes over 5 to 56,
// widened to 3 to 57. Each draw onto the next target widens the rectangle by two or three pixels,
// clamped at zero on the back buffer.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDamageDecisionTest,
    ::testing::Values(
        DecisionCase{"TheSameLayersAgain", [] { return Layered(5); }, [] { return Layered(5); },
                     FrameDamage::Outcome::Unchanged, kNone, kNone, kNone, kNone, kNone},
        DecisionCase{"ALetterMovedOnOneLayer", [] { return Layered(5); }, [] { return Layered(40); },
                     FrameDamage::Outcome::Partial, PixelRect{0, 15, 63, 43}, PixelRect{1, 17, 60, 40},
                     PixelRect{3, 19, 57, 37}, kNone, kNone},
        DecisionCase{"ANewPictureOnTheOtherLayer", [] { return Layered(5); }, [] { return Layered(5, kThirdPicture); },
                     FrameDamage::Outcome::Partial, PixelRect{45, 95, 90, 124}, PixelRect{47, 97, 87, 121}, kNone,
                     PixelRect{49, 99, 84, 118}, kNone},
        DecisionCase{"ALayerOnlyShownKeepsWhatTheLastFrameDrewIntoIt", [] { return Layered(5); },
                     [] {
                       // Layer B is shown here without being cleared or drawn, and layer A is not
                       // used at all. The expected rectangles are the whole back buffer, screen
                       // and layer B, with none for layer A.
                       return std::vector<DrawKey>{ClearOf(kBack), ClearOf(kScreen), LayerOnto(kScreen, kLayerB),
                                                   ScreenCopy()};
                     },
                     FrameDamage::Outcome::Partial, PixelRect{0, 0, kWidth, kHeight}, PixelRect{0, 0, kWidth, kHeight},
                     kNone, PixelRect{0, 0, kWidth, kHeight}, kNone},
        DecisionCase{"ALayerNoLongerShownOrDrawnIsLeftAsItIs", [] { return Layered(5); },
                     [] {
                       // Erasing positions 5 and 6 drops layer B's clear and board. The draw of B
                       // onto the screen then moves to position 6 and is dropped too, so layer B
                       // is neither drawn nor shown.
                       std::vector<DrawKey> keys = Layered(5);
                       keys.erase(keys.begin() + 5, keys.begin() + 7);
                       keys.erase(keys.begin() + 6);
                       return keys;
                     },
                     FrameDamage::Outcome::Partial, PixelRect{0, 0, kWidth, kHeight}, PixelRect{0, 0, kWidth, kHeight},
                     kNone, kNone, kNone},
        DecisionCase{"AChangeCarriedThroughALayerDrawnOntoAnother",
                     [] { return Chained(5); }, [] { return Chained(9); },
                     FrameDamage::Outcome::Partial, PixelRect{0, 13, 35, 46}, PixelRect{0, 15, 32, 43},
                     PixelRect{3, 19, 26, 37}, PixelRect{1, 17, 29, 40}, kNone},
        DecisionCase{"TheSameFrameThatDrawsOnASampledTargetAgain",
                     [] { return DrawnAfterSampled(); }, [] { return DrawnAfterSampled(); },
                     FrameDamage::Outcome::Unchanged, kNone, kNone, kNone, kNone, kNone},
        DecisionCase{"ALayerShownBeforeItIsCleared",
                     [] { return Layered(5); },
                     [] {
                       std::vector<DrawKey> keys = Layered(5);
                       // Rotating positions 5 to 8 puts A and B onto the screen first, then B's
                       // clear and board, so layer B is shown before it is cleared and the frame
                       // must be drawn whole.
                       std::rotate(keys.begin() + 5, keys.begin() + 7, keys.begin() + 9);
                       return keys;
                     },
                     FrameDamage::Outcome::Whole, kNone, kNone, kNone, kNone, kNone}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

// With no previous keys there is nothing to compare against, so the frame is drawn whole.
TEST(FrameDamageTest, WithNothingKnownOfTheTargetsEveryFrameIsWhole) {
  EXPECT_EQ(FrameDamage::Compare(nullptr, Stage(5)).Result(), FrameDamage::Outcome::Whole);
}

struct CopyCase {
  const char* name;
  std::function<void(DrawKey&)> change;
  bool copy;
};

class QuadCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(QuadCopyTest, OnlyAnUnchangedOneToOnePictureIsACopy) {
  // The board as drawn is the screen copied one to one onto the back buffer; each case changes one
  // thing about it.
  DrawKey key = Board(kBack, 0, 0, kWidth, kHeight, kScreen);
  GetParam().change(key);
  Platform::QuadGeometry::Copy copy;
  EXPECT_EQ(Platform::QuadGeometry::IsCopy(key, kWidth, kHeight, true, copy), GetParam().copy);
}

// Turning blending off still leaves a copy. Scaling, a half-pixel shift, mirroring, a tint,
// fading, additive blending, linear filtering and sampling beyond the texture each keep the quad
// from being a copy.
INSTANTIATE_TEST_SUITE_P(
    Quads, QuadCopyTest,
    ::testing::Values(
        CopyCase{"AsDrawn", [](DrawKey&) {}, true},
        CopyCase{"Unblended", [](DrawKey& k) { k.blend = false; }, true},
        CopyCase{"Scaled", [](DrawKey& k) { k.world = Matrix::Scaling(1.25f, 1.25f, 1.0f); }, false},
        CopyCase{"HalfAPixelOff", [](DrawKey& k) { k.world = Matrix::Translation(0.5f, 0.0f, 0.0f); }, false},
        CopyCase{"Mirrored",
                 [](DrawKey& k) {
                   // Swapping u between the right corners (0, 1) and the left ones (2, 3) mirrors
                   // the picture horizontally.
                   std::swap(k.vertices[0].u, k.vertices[2].u);
                   std::swap(k.vertices[1].u, k.vertices[3].u);
                 },
                 false},
        CopyCase{"Tinted", [](DrawKey& k) { k.vertices[3].diffuse = 0xFFFFFF00u; }, false},
        CopyCase{"Faded", [](DrawKey& k) { k.vertices[0].diffuse = 0x80FFFFFFu; }, false},
        CopyCase{"Added", [](DrawKey& k) { k.blendDestination = GL_ONE; }, false},
        CopyCase{"Filtered", [](DrawKey& k) { k.filter = Platform::TextureFilter::Linear; }, false},
        CopyCase{"BeyondTheTexture", [](DrawKey& k) { for (auto& v : k.vertices) v.u *= 2.0f; }, false}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(QuadGeometryTest, AnOffsetCopyNamesItsPixelsAndTexels) {
  DrawKey key = Board(kBack, 30, 20, 100, 50, kScreen);
  key.textureWidth = kWidth;
  key.textureHeight = kHeight;
  for (auto& v : key.vertices) {
    // u now runs over texels 7 to 107 of the 320-wide texture and v over rows 9 to 59 of 180, so
    // the copy reads from an offset inside a larger texture.
    v.u = (v.u * 100.0f + 7.0f) / kWidth;
    v.v = (v.v * 50.0f + 9.0f) / kHeight;
  }
  Platform::QuadGeometry::Copy copy;
  ASSERT_TRUE(Platform::QuadGeometry::IsCopy(key, kWidth, kHeight, true, copy));
  // The board at (30, 20), 100 by 50, covers pixels 30 to 130 and 20 to 70.
  EXPECT_EQ(copy.target, (PixelRect{30, 20, 130, 70}));
  EXPECT_EQ(copy.sourceLeft, 7);
  EXPECT_EQ(copy.sourceTop, 9);
  EXPECT_FALSE(Platform::QuadGeometry::IsCopy(key, kWidth, kHeight, false, copy));
}

}  // namespace
