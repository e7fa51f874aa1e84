/*
 * Tests the image codec's PNG encoder and its PNG and JPEG decoder, comparing decoded pixels as B,
 * G, R, A bytes, four per pixel. Valid files come from EncodePng, from fixtures, from a Python
 * script run into a test folder, or from libjpeg directly. Damaged files are made by cutting valid
 * ones short or by patching the size fields in their headers. Every failed decode must return
 * false, give an error text and leave the pixel vector empty.
 */
#include "platform/gl/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
// jpeglib.h expects size_t and FILE to be declared first.
#include <jpeglib.h>

#include "harness/ToolRunner.h"
#include "support/TestFolder.h"

namespace {

// A path that cannot be opened gives an empty vector, because the stream yields no characters.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryByteAndAlpha) {
  const int width = 7, height = 3;
  std::vector<std::uint8_t> pixels(width * height * 4);
  // Truncation to a byte gives 11, 48, 85, 122 for the first pixel, so alpha is not 255 and a
  // decoder that dropped or forced alpha would fail the comparison below.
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
  // The comparison is byte for byte, so the decoder must return the encoder's channel order with
  // no premultiplication or colour change.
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
  // Byte 3 is the first pixel's alpha: JPEG carries none, so the decoder must fill it opaque.
  EXPECT_EQ(image.pixels[3], 255);
}

// Computes the reflected CRC-32 that PNG chunks carry: start at all ones, polynomial 0xEDB88320,
// and invert at the end. The term 0u - (crc & 1u) is all ones when the low bit is set and zero
// otherwise, so the polynomial is applied without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes value most significant byte first at bytes[at..at+3]; there is no bounds check, so the
// caller keeps at + 4 within the vector.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The PNG's header chunk claims another size; its checksum is made to match.
std::vector<std::uint8_t> PngClaiming(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  // After the 8-byte signature and the IHDR length, the chunk type sits at 12, the width at 16 and
  // the height at 20.
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  // The CRC covers the type and the 13 data bytes (17 bytes from offset 12) and follows them at
  // 29. With a valid CRC the decoder reaches its size check instead of rejecting a bad checksum.
  PutBigEndian(png, 29, Crc32(&png[12], 17));
  return png;
}

// The JPEG's frame header claims another size.
std::vector<std::uint8_t> JpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height) {
  // Scans past the start marker for every baseline frame marker FF C0. Height is at +5..+6 and
  // width at +7..+8, so the bound i + 8 < size keeps both writes inside the vector; a file with no
  // such marker comes back unchanged.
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
  // Multiplying by 7919 and shifting gives bytes that compress poorly, so the PNG's compressed
  // data is large and a cut at two thirds of the file falls inside it.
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
  // The side limit is 16384, since 16385 fails here and 16384 by 1 decodes below. 4097 by 4097 is
  // 16,785,409 pixels with both sides within that limit, so its refusal comes from a pixel-count
  // limit.
  for (const Case& c : cases) {
    Platform::Image image;
    Platform::ImageInfo info;
    std::string error;
    EXPECT_FALSE(Platform::DecodeImage(c.bytes.data(), c.bytes.size(), image, info, error)) << c.what;
    // A null reason accepts any error text, as long as some text is given.
    if (c.error)
      EXPECT_EQ(error, c.error) << c.what;
    else
      EXPECT_FALSE(error.empty()) << c.what;
    // Even a decode that fails partway must leave no pixels behind.
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
  // The largest picture allowed still decodes.
  std::vector<std::uint8_t> wide(16384 * 4, 200), widePng;
  // At 16384 by 1 this is both the widest side allowed and a small pixel count, so only the side
  // limit is at its edge.
  ASSERT_TRUE(Platform::EncodePng(wide.data(), 16384, 1, widePng));
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  EXPECT_TRUE(Platform::DecodeImage(widePng.data(), widePng.size(), image, info, error)) << error;
}

// PNG files of every colour type at the depths whose decoding goes wrong most easily,
// written by the project's PNG writer, each beside the B, G, R, A bytes it must decode
// to: 16-bit samples scaled to 8 bits, no gamma applied whether the file names one or
// not, low depths and palettes expanded, transparent colours made alpha.
constexpr const char* kWritePngs = R"(
import sys
sys.path.insert(0, sys.argv[1])
from orvtools import png
folder = sys.argv[2]

def scale(v, depth):
    return v if depth == 8 else (v + 128) // 257 if depth == 16 else v * 255 // (2 ** depth - 1)

def wavy(x, y, c):
    return (x * 1777 + y * 313 + c * 40503 + x * x * y * 7) % 65536

palette = [(255, 0, 0, 255), (0, 128, 255, 128), (20, 40, 60, 0), (255, 255, 255, 255)]
cases = [
    # name, width, height, colour type, depth, interlaced, samples, extra chunks
    ("grey16-interlaced", 256, 256, 0, 16, True, lambda x, y: (y * 256 + x,), {}),
    ("rgb16-interlaced", 37, 23, 2, 16, True, lambda x, y: tuple(wavy(x, y, c) for c in range(3)), {}),
    ("greyalpha16-interlaced", 29, 17, 4, 16, True, lambda x, y: (wavy(x, y, 0), wavy(y, x, 1)), {}),
    ("rgba16-interlaced", 37, 23, 6, 16, True, lambda x, y: tuple(wavy(x, y, c) for c in range(4)), {}),
    ("rgb16", 37, 23, 2, 16, False, lambda x, y: tuple(wavy(x, y, c) for c in range(3)), {}),
    ("rgba16-linear", 21, 9, 6, 16, False, lambda x, y: tuple(wavy(x, y, c) for c in range(4)), {"gamma": 100000}),
    ("rgb8-gamma", 21, 9, 2, 8, True, lambda x, y: tuple(wavy(x, y, c) % 256 for c in range(3)), {"gamma": 45455}),
    ("grey2-interlaced", 13, 5, 0, 2, True, lambda x, y: ((x + y) % 4,), {}),
    ("palette", 11, 7, 3, 8, True, lambda x, y: ((x * 3 + y) % 4,), {"palette": palette}),
    ("rgb8-transparent", 9, 9, 2, 8, False, lambda x, y: (x * 20, y * 20, 7), {"transparent": (20, 40, 7)}),
]
for name, width, height, colour, depth, interlaced, samples, extra in cases:
    with open(folder + "/" + name + ".png", "wb") as out:
        out.write(png.encode(width, height, samples, colour, depth, interlaced, **extra))
    expected = bytearray()
    for y in range(height):
        for x in range(width):
            v = samples(x, y)
            if colour == 3:
                r, g, b, a = palette[v[0]]
            elif colour in (0, 4):
                r = g = b = scale(v[0], depth)
                a = scale(v[1], depth) if colour == 4 else 255
            else:
                r, g, b = (scale(c, depth) for c in v[:3])
                a = scale(v[3], depth) if colour == 6 else 255
            if "transparent" in extra and tuple(v) == extra["transparent"]:
                a = 0
            expected.extend((b, g, r, a))
    with open(folder + "/" + name + ".bgra", "wb") as out:
        out.write(expected)
)";

// The decoder's result is ignored: a failure shows up as a size mismatch in the caller, which
// prints the error text.
Platform::Image DecodeFile(const std::string& path, std::string& error) {
  const std::vector<std::uint8_t> bytes = ReadFile(path);
  Platform::Image image;
  Platform::ImageInfo info;
  Platform::DecodeImage(bytes.data(), bytes.size(), image, info, error);
  return image;
}

// The number of pixels that differ, and the largest difference of a channel.
std::pair<int, int> Differences(const std::vector<std::uint8_t>& decoded, const std::vector<std::uint8_t>& expected) {
  // Only whole pixels that both vectors hold are compared. The first value counts pixels with any
  // channel off, the second is the worst channel difference; {10,20,30,40} against {10,22,30,35}
  // gives one pixel, off by 5.
  std::pair<int, int> found{0, 0};
  for (std::size_t p = 0; p + 4 <= decoded.size() && p + 4 <= expected.size(); p += 4) {
    int largest = 0;
    // The bytes are promoted to int before subtracting, so a negative difference reaches std::abs
    // intact.
    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(decoded[p + c] - expected[p + c]));
    found.first += largest > 0;
    found.second = std::max(found.second, largest);
  }
  return found;
}

TEST(ImageCodecTest, PngsOfEveryKindDecodeToTheirWritersPixels) {
  TestSupport::TestFolder folder("pngs");
  // The script takes a directory holding orvtools as argv[1] and the output folder as argv[2]. For
  // each case it writes name.png beside the expected name.bgra.
  ASSERT_TRUE(RunFolderScript(kWritePngs, folder.Path()));
  for (const char* name : {"grey16-interlaced", "rgb16-interlaced", "greyalpha16-interlaced", "rgba16-interlaced",
                           "rgb16", "rgba16-linear", "rgb8-gamma", "grey2-interlaced", "palette",
                           "rgb8-transparent"}) {
    SCOPED_TRACE(name);
    std::string error;
    // Path() is joined straight to the name here, so it must end in a separator.
    const Platform::Image image = DecodeFile(folder.Path() + name + ".png", error);
    const std::vector<std::uint8_t> expected = ReadFile(folder.Path() + name + ".bgra");
    // Sizes are checked first so that Differences compares the whole image; the error text
    // explains a failed decode.
    ASSERT_EQ(image.pixels.size(), expected.size()) << error;
    const auto [pixels, largest] = Differences(image.pixels, expected);
    // An exact match is required; the worst difference is only printed to help diagnose a failure.
    EXPECT_EQ(pixels, 0) << "pixels off, by up to " << largest;
  }
}

// Eight blocks of 8 by 8 pixels, one ink mixture each: at the highest quality a block of
// one colour comes back exactly, so each pixel's colour follows from its inks alone.
struct Inks {
  // Ink amounts from 0 (none) to 255 (full).
  std::uint8_t c, m, y, k;
};
// Indexed as (y / 8) * 4 + x / 8: four blocks across and two down. Pure inks, no ink, full black
// and three mixtures are included.
constexpr Inks kInks[8] = {{0, 0, 0, 0},     {255, 0, 0, 0},    {0, 255, 0, 0},  {0, 0, 255, 0},
                           {0, 0, 0, 255},   {40, 120, 200, 30}, {128, 128, 0, 64}, {10, 250, 90, 180}};

// A CMYK JPEG of the blocks, written by the JPEG library; Adobe's form (with its marker)
// stores every ink inverted.
std::vector<std::uint8_t> CmykJpeg(bool adobe) {
  // Both sides are multiples of 8, so each 8 by 8 JPEG block holds exactly one ink mixture.
  constexpr int kWidth = 32, kHeight = 16;
  std::vector<std::uint8_t> samples(kWidth * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // For example x = 20, y = 10 gives index 1 * 4 + 2 = 6, the mixture {128, 128, 0, 64}.
      const Inks& inks = kInks[(y / 8) * 4 + x / 8];
      std::uint8_t* sample = &samples[(y * kWidth + x) * 4];
      // i counts the four channel slots, in C, M, Y, K order.
      for (int i = 0; const std::uint8_t ink : {inks.c, inks.m, inks.y, inks.k})
        sample[i++] = adobe ? 255 - ink : ink;
    }
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest makes the library allocate out and set size when compression finishes.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  // The input size and colour space are set first because jpeg_set_defaults chooses its defaults
  // from them.
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, JCS_CMYK);
  // Quality 100 forced to baseline gives quantization tables of ones, which the exact-block
  // argument above relies on.
  jpeg_set_quality(&info, 100, TRUE);
  // Set after jpeg_set_colorspace, which turns the Adobe marker on for CMYK, so the plain case
  // really has no marker.
  info.write_Adobe_marker = adobe;
  jpeg_start_compress(&info, TRUE);
  // Writes one row per call; next_scanline advances after each row.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &samples[info.next_scanline * kWidth * 4];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> jpeg(out, out + size);
  // The memory destination's buffer belongs to the caller once the compressor is destroyed, so it
  // is freed only after the bytes are copied.
  std::free(out);
  return jpeg;
}

TEST(ImageCodecTest, CmykJpegsDecodeToWhatTheirInksLeaveOfWhite) {
  // Both forms must decode to the same pixels, so the decoder has to undo the inversion when the
  // Adobe marker is present.
  for (const bool adobe : {true, false}) {
    SCOPED_TRACE(adobe ? "Adobe's inverted inks" : "plain inks");
    const std::vector<std::uint8_t> jpeg = CmykJpeg(adobe);
    Platform::Image image;
    Platform::ImageInfo info;
    std::string error;
    ASSERT_TRUE(Platform::DecodeImage(jpeg.data(), jpeg.size(), image, info, error)) << error;
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        const Inks& inks = kInks[(y / 8) * 4 + x / 8];
        auto left = [&inks](int ink) {
          // Each channel is white less its ink, scaled by what black leaves. For block 5
          // {40,120,200,30}, red is 215 * 225 / 255 = 189.7 → 190 and blue is 55 * 225 / 255 =
          // 48.5 → 49.
          return static_cast<std::uint8_t>(std::lround((255 - ink) * (255 - inks.k) / 255.0));
        };
        // Yellow absorbs blue, magenta absorbs green and cyan absorbs red, so they are listed in
        // B, G, R order with opaque alpha.
        expected.insert(expected.end(), {left(inks.y), left(inks.m), left(inks.c), 255});
      }
    const auto [pixels, largest] = Differences(image.pixels, expected);
    EXPECT_EQ(pixels, 0) << "pixels off, by up to " << largest;
  }
}

}  // namespace
