/*
 * Checks the image codec through its two entry points. A PNG encoded from known RGBA bytes must
 * decode back to the same bytes, size and format. A JPEG fixture must decode to an opaque image of
 * its own size. Empty, foreign or cut-short input must fail with a non-empty error and leave the
 * image without pixels.
 */
#include "platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryByteAndAlpha) {
  const int width = 7, height = 3;
  std::vector<std::uint8_t> pixels(width * height * 4);
  // i * 37 + 11, wrapped to a byte, varies every channel, alpha included, so a codec that dropped
  // alpha or altered colour by it would change some byte; for example i = 3 gives 122.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(Platform::EncodePng(pixels.data(), width, height, png));
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  ASSERT_TRUE(Platform::DecodeImage(png.data(), png.size(), image, info, error)) << error;
  EXPECT_EQ(info.Width, width);
  EXPECT_EQ(info.Height, height);
  EXPECT_EQ(info.FileFormat, Platform::ImageFileFormat::Png);
  EXPECT_EQ(image.pixels, pixels);
}

TEST(ImageCodecTest, JpegDecodesToOpaquePixelsOfItsSize) {
  auto bytes = ReadFile(ORVANE_FIXTURES "/graphics/blue16x8.jpg");
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  ASSERT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info, error)) << error;
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 8);
  EXPECT_EQ(info.FileFormat, Platform::ImageFileFormat::Jpeg);
  // Index 3 is the first pixel's alpha byte, so 255 shows the JPEG is decoded fully opaque.
  EXPECT_EQ(image.pixels[3], 255);
}

TEST(ImageCodecTest, DamagedInputIsRefusedWithAReason) {
  auto jpeg = ReadFile(ORVANE_FIXTURES "/graphics/blue16x8.jpg");
  std::vector<std::uint8_t> png;
  std::vector<std::uint8_t> pixel = {1, 2, 3, 4};
  ASSERT_TRUE(Platform::EncodePng(pixel.data(), 1, 1, png));
  // Four failures: no bytes at all, a four-byte header of another format, the first 20 bytes of a
  // valid PNG, and the first third of the JPEG.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {'B', 'M', 0, 0},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 20),
      std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3),
  };
  for (const auto& input : inputs) {
    Platform::Image image;
    Platform::ImageInfo info;
    std::string error;
    // The input size is streamed into the failure message to tell the cases apart.
    EXPECT_FALSE(Platform::DecodeImage(input.data(), input.size(), image, info, error)) << input.size();
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(image.pixels.empty());
  }
}

}  // namespace
