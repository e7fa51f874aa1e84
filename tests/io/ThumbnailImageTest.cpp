/*
 * Checks the thumbnail scaler on synthetic captures. A helper builds an image from a colour
 * function, the scaler produces the requested size, and a reader unpacks single pixels again for
 * comparison. The tests cover flat colours kept exactly, opaque black turning transparent,
 * averaging with dithering, and empty results for sizes that are not positive or an empty capture.
 */
#include "io/ThumbnailImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using Pixel = std::uint32_t;  // 0xAARRGGBB

// Stores each 0xAARRGGBB value low byte first, so the four bytes of a pixel are blue, green, red,
// alpha, in row order.
Platform::Image Picture(int width, int height, const std::function<Pixel(int, int)>& colour) {
  Platform::Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Pixel p = colour(x, y);
      for (int shift : {0, 8, 16, 24}) image.pixels.push_back(static_cast<std::uint8_t>(p >> shift));
    }
  return image;
}

Pixel At(const Platform::Image& image, int x, int y) {
  // Each row is width pixels of four bytes; the size_t cast keeps the offset from being computed
  // in int.
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return static_cast<Pixel>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<Pixel>(p[3]) << 24;
}

TEST(ThumbnailImageTest, AFlatColourKeepsItsExactValueAtAnySize) {
  const Platform::Image capture = Picture(64, 36, [](int, int) { return 0xFF336699u; });
  // Sizes below, equal to and above the 64 x 36 source, and a single pixel, must all keep the
  // colour unchanged in every pixel.
  for (auto [width, height] : {std::pair{16, 9}, {64, 36}, {100, 50}, {1, 1}}) {
    const Platform::Image thumbnail = IO::ScaleThumbnail(capture, width, height);
    ASSERT_EQ(thumbnail.width, width);
    ASSERT_EQ(thumbnail.height, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(At(thumbnail, x, y), 0xFF336699u) << width << " " << x << "," << y;
  }
}

TEST(ThumbnailImageTest, OpaqueBlackBecomesTransparentAndNearBlackStays) {
  const Platform::Image capture =
      Picture(40, 20, [](int x, int) { return x < 20 ? 0xFF000000u : 0xFF010000u; });
  const Platform::Image thumbnail = IO::ScaleThumbnail(capture, 10, 5);
  // Column 0 lies wholly in the black half and column 9 in the half with red 1, so only pure
  // opaque black is keyed out.
  EXPECT_EQ(At(thumbnail, 0, 2), 0x00000000u);
  EXPECT_EQ(At(thumbnail, 9, 2), 0xFF010000u);
  // Each thumbnail column covers four source columns; column 5 starts at source column 20, where
  // the tent still reaches into the transparent half.
  const Pixel edge = At(thumbnail, 5, 2);
  EXPECT_GT(edge >> 24, 0u);
  EXPECT_LT(edge >> 24, 255u) << "the edge blends the transparent half with the opaque one";
}

TEST(ThumbnailImageTest, ATentFilterAveragesWhatEachPixelCovers) {
  // Away from the edges, stripes one pixel wide average to the middle grey, 128 exactly;
  // a grey of 127.5 is split by the dither between 127 and 128, half and half.
  const Platform::Image stripes = Picture(64, 64, [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF010101u; });
  const Platform::Image halfStep = Picture(64, 64, [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
  const Platform::Image grey = IO::ScaleThumbnail(stripes, 8, 8);
  const Platform::Image dithered = IO::ScaleThumbnail(halfStep, 8, 8);
  int counts[256] = {};
  for (int y = 0; y < 8; ++y)
    for (int x = 1; x < 7; ++x) {
      EXPECT_EQ(At(grey, x, y), 0xFF808080u) << x << "," << y;
      // Black stripes become transparent, so alpha alternates between 0 and 255 and averages
      // 127.5.
      ++counts[At(dithered, x, y) >> 24 & 0xFF];
    }
  EXPECT_EQ(counts[127] + counts[128], 48) << "the alpha of white stripes over transparent ones";
  // Of the 48 interior pixels, half are rounded down to 127.
  EXPECT_EQ(counts[127], 24);
}

TEST(ThumbnailImageTest, NoPictureForASizeThatIsNotPositiveOrAnEmptyCapture) {
  const Platform::Image capture = Picture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  // Zero width, negative height and a default image each give no pixels at all.
  EXPECT_TRUE(IO::ScaleThumbnail(capture, 0, 9).pixels.empty());
  EXPECT_TRUE(IO::ScaleThumbnail(capture, 16, -1).pixels.empty());
  EXPECT_TRUE(IO::ScaleThumbnail(Platform::Image{}, 16, 9).pixels.empty());
}

}  // namespace
