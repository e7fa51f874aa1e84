/*
 * Checks animation frame stepping on plain objects, then composition of a frame from a sheet
 * texture onto a target texture on the graphics device. Frame stepping is observed through the
 * frame index after each update. Composition is read back from the target texture's pixels, and
 * the dirty flag shows whether a compose took place.
 */
#include "objects/Animation.h"

#include <array>
#include <memory>

#include "graphics/GraphicsTestBase.h"
#include "graphics/Texture.h"

namespace {

// Builds an animation with the given durations, each frame covering a 4 x 4 rectangle at the sheet
// origin.
std::unique_ptr<Objects::Animation> WithFrames(std::initializer_list<int> durations, int playMode) {
  auto animation = std::make_unique<Objects::Animation>();
  for (int duration : durations) {
    auto frame = std::make_unique<Objects::AnimationParts>();
    frame->duration = duration;
    frame->rect = {0, 0, 4, 4};
    animation->frames.push_back(std::move(frame));
  }
  animation->playMode = playMode;
  return animation;
}

// Records the frame index after each update, so the first entry already reflects one update.
std::vector<int> Updates(Objects::Animation& animation, int updates) {
  std::vector<int> shown;
  for (int i = 0; i < updates; ++i) {
    animation.Update();
    shown.push_back(animation.frameIndex);
  }
  return shown;
}

}  // namespace

TEST(Animation, AFrameOfDurationDShowsForDPlusOneUpdates) {
  auto loop = WithFrames({0, 2, 1}, Objects::Loop);
  // Frame 1 of duration 2 shows for three updates, frame 2 of duration 1 for two, and frame 0 of
  // duration 0 for one; the loop then restarts at 1.
  EXPECT_EQ(Updates(*loop, 8), (std::vector<int>{1, 1, 1, 2, 2, 0, 1, 1}));

  auto once = WithFrames({0, 0}, Objects::Once);
  EXPECT_EQ(Updates(*once, 2), (std::vector<int>{1, 1}));
  // A play-once animation stays on its last frame and switches its mode to finished.
  EXPECT_EQ(once->playMode, Objects::Finished);
  once->dirty = 0;
  // Even when finished, an update sets the dirty flag again while the frame stays at 1.
  EXPECT_EQ(Updates(*once, 1), (std::vector<int>{1}));
  EXPECT_EQ(once->dirty, 1);

  auto hidden = WithFrames({0, 0}, Objects::Loop);
  hidden->visible = 0;
  // Neither a hidden nor a stopped animation advances its frame.
  EXPECT_EQ(Updates(*hidden, 3), (std::vector<int>{0, 0, 0}));
  auto stopped = WithFrames({0, 0}, Objects::Stopped);
  EXPECT_EQ(Updates(*stopped, 3), (std::vector<int>{0, 0, 0}));
  auto empty = WithFrames({}, Objects::Loop);
  // With no frames, an update keeps index 0 and the width is 0.
  EXPECT_EQ(Updates(*empty, 1), (std::vector<int>{0}));
  EXPECT_EQ(empty->GetWidth(), 0);
}

namespace {

// Composition on real textures of the device: pixels B, G, R, A.
class ComposeIntoTest : public GraphicsTestBase {
protected:
  using Pixel = std::array<std::uint8_t, 4>;

  void SetUp() override { Start(64, 64); }

  // Makes a device texture filled with one pixel value; the four bytes are uploaded in the order
  // given, B, G, R, A.
  std::unique_ptr<Drawing::Texture> Filled(int width, int height, Pixel pixel) {
    auto texture = std::make_unique<Drawing::Texture>();
    Platform::DeviceResult result;
    texture->d3dTexture = Device().CreateTexture(width, height, Platform::PixelFormat::A8R8G8B8, false, result);
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    texture->d3dTexture->Upload(pixels.data());
    texture->width = width;
    texture->height = height;
    return texture;
  }

  static Pixel At(Drawing::Texture& texture, int x, int y) {
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(texture.d3dTexture->Read(pixels));
    // Rows are as wide as the device texture reports, which is the width the read buffer uses.
    const std::size_t i = (static_cast<std::size_t>(y) * texture.d3dTexture->Width() + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }

  // One frame of the given rectangle at (x, y).
  static std::unique_ptr<Objects::Animation> Frame(Objects::Board rect, float x, float y) {
    // Duration 0 and looping, so only the rectangle and the position matter when composing.
    auto animation = WithFrames({0}, Objects::Loop);
    animation->frames[0]->rect = rect;
    animation->x = x;
    animation->y = y;
    return animation;
  }
};

}  // namespace

TEST_F(ComposeIntoTest, BlendsBySourceAlphaAndKeepsTheLargerDestinationAlpha) {
  struct Case {
    Pixel source, destination, result;
  };
  // Worked examples: blue 255 at alpha 128 over black gives 255 * 128 / 255 = 128. Colours 50, 60,
  // 70 under a source of alpha 100 keep 155/255 and become 30, 36, 42. The result alpha is the
  // larger of the two, 200. A source alpha of 0 leaves the destination as it was.
  const Case cases[] = {
      {{10, 20, 30, 255}, {200, 200, 200, 0}, {10, 20, 30, 255}},
      {{255, 0, 0, 128}, {0, 0, 0, 255}, {128, 0, 0, 255}},
      {{0, 0, 0, 100}, {50, 60, 70, 200}, {30, 36, 42, 200}},
      {{90, 90, 90, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    auto sheet = Filled(4, 4, c.source);
    auto target = Filled(4, 4, c.destination);
    auto animation = Frame({0, 0, 4, 4}, 0, 0);
    animation->dirty = 1;
    // Composing clears the dirty flag to 0.
    animation->ComposeInto(sheet.get(), target.get());
    EXPECT_EQ(At(*target, 2, 2), c.result) << int(c.source[3]) << " over " << int(c.destination[3]);
    EXPECT_EQ(animation->dirty, 0);
  }
}

TEST_F(ComposeIntoTest, ClipsToBothTexturesAtEveryEdge) {
  // The sheet's texel (x, y) is (x, y, 0, 255), so each composed pixel tells its source.
  auto sheet = Filled(8, 8, {0, 0, 0, 0});
  {
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) texels.insert(texels.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    sheet->d3dTexture->Upload(texels.data());
  }
  const Pixel blank{0, 0, 0, 0};
  struct Case {
    const char* what;
    Objects::Board rect;
    float x, y;
    Input::Point written;  // a destination pixel and the source texel it must show
    Input::Point from;
    Input::Point untouched;
  };
  // At x -3, source column 3 lands on target column 0, so target column 1 would need source column
  // 4, outside the 4-wide frame. A frame starting at sheet column -2 only begins writing at target
  // column 2. A frame starting at 6 on an 8-wide sheet has just two columns, reaching target (1,
  // 1) and no further.
  const Case cases[] = {
      {"left of the target", {0, 0, 4, 4}, -3, 0, {0, 0}, {3, 0}, {1, 0}},
      {"above the target", {0, 0, 4, 4}, 0, -2, {0, 0}, {0, 2}, {0, 2}},
      {"right of the target", {0, 0, 8, 8}, 2, 2, {3, 3}, {1, 1}, {0, 0}},
      {"frame left of the sheet", {-2, 0, 4, 4}, 0, 0, {2, 0}, {0, 0}, {1, 0}},
      {"frame past the sheet", {6, 6, 4, 4}, 0, 0, {1, 1}, {7, 7}, {2, 2}},
  };
  for (const Case& c : cases) {
    auto target = Filled(4, 4, blank);
    auto animation = Frame(c.rect, c.x, c.y);
    animation->ComposeInto(sheet.get(), target.get());
    EXPECT_EQ(At(*target, c.written.x, c.written.y),
              (Pixel{static_cast<std::uint8_t>(c.from.x), static_cast<std::uint8_t>(c.from.y), 0, 255}))
        << c.what;
    EXPECT_EQ(At(*target, c.untouched.x, c.untouched.y), blank) << c.what;
  }
}

TEST_F(ComposeIntoTest, NothingHappensWithoutTexturesOrWhileHidden) {
  auto sheet = Filled(4, 4, {9, 9, 9, 255});
  auto target = Filled(4, 4, {0, 0, 0, 0});
  auto animation = Frame({0, 0, 4, 4}, 0, 0);
  // A null sheet, a null target and a hidden animation each leave the target unwritten, and dirty
  // is still 1 afterwards.
  animation->ComposeInto(nullptr, target.get());
  animation->ComposeInto(sheet.get(), nullptr);
  animation->visible = 0;
  animation->ComposeInto(sheet.get(), target.get());
  EXPECT_EQ(At(*target, 0, 0), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(animation->dirty, 1);
}
