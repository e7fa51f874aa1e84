#include "platform/gl/ImageCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryByteAndAlpha) {
  const int width = 7, height = 3;
  std::vector<std::uint8_t> pixels(width * height * 4);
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
  EXPECT_EQ(image.pixels[3], 255);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The PNG's header chunk claims another size; its checksum is made to match.
std::vector<std::uint8_t> PngClaiming(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  PutBigEndian(png, 29, Crc32(&png[12], 17));
  return png;
}

// The JPEG's frame header claims another size.
std::vector<std::uint8_t> JpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height) {
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
    jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[i + 6] = static_cast<std::uint8_t>(height);
    jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[i + 8] = static_cast<std::uint8_t>(width);
  }
  return jpeg;
}

TEST(ImageCodecTest, DamagedInputIsRefusedWithAReason) {
  auto jpeg = ReadFile(ORVANE_FIXTURES "/graphics/blue16x8.jpg");
  std::vector<std::uint8_t> png;
  std::vector<std::uint8_t> pixel = {1, 2, 3, 4};
  ASSERT_TRUE(Platform::EncodePng(pixel.data(), 1, 1, png));
  std::vector<std::uint8_t> noise(64 * 64 * 4);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
  std::vector<std::uint8_t> noisePng;
  ASSERT_TRUE(Platform::EncodePng(noise.data(), 64, 64, noisePng));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;  // the reason given, or null for any
  } cases[] = {
      {"nothing", {}, nullptr},
      {"another format", {'B', 'M', 0, 0}, nullptr},
      {"PNG cut in its header", std::vector<std::uint8_t>(png.begin(), png.begin() + 20), nullptr},
      {"PNG cut inside its data", std::vector<std::uint8_t>(noisePng.begin(), noisePng.begin() + noisePng.size() * 2 / 3),
       nullptr},
      {"JPEG cut in its tables", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3), nullptr},
      {"JPEG whose data ends early", JpegClaiming(jpeg, 64, 64), nullptr},
      {"PNG side too long", PngClaiming(png, 16385, 1), "image too large"},
      {"PNG of too many pixels", PngClaiming(png, 16384, 16384), "image too large"},
      {"PNG of too many pixels on short sides", PngClaiming(png, 4097, 4097), "image too large"},
      {"JPEG of too many pixels", ReadFile(ORVANE_FIXTURES "/graphics/too-large.jpg"), "image too large"},
  };
  for (const Case& c : cases) {
    Platform::Image image;
    Platform::ImageInfo info;
    std::string error;
    EXPECT_FALSE(Platform::DecodeImage(c.bytes.data(), c.bytes.size(), image, info, error)) << c.what;
    if (c.error)
      EXPECT_EQ(error, c.error) << c.what;
    else
      EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
  // The largest picture allowed still decodes.
  std::vector<std::uint8_t> wide(16384 * 4, 200), widePng;
  ASSERT_TRUE(Platform::EncodePng(wide.data(), 16384, 1, widePng));
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  EXPECT_TRUE(Platform::DecodeImage(widePng.data(), widePng.size(), image, info, error)) << error;
}

}  // namespace
