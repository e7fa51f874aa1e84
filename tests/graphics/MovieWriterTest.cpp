/*
 * Tests the sink that receives decoded movie frames and copies them into a device texture.
 * CheckMediaType decides which formats may connect. SetMediaType creates the texture once, from
 * the first size it is given. DoRenderSample copies each sample into that texture under the
 * owner's lock, flipped and with an opaque alpha byte, and a board sharing the texture shows the
 * copy when drawn.
 */
#include "graphics/MovieWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "graphics/GraphicsTestBase.h"
#include "support/MovieFixtures.h"

namespace {

using Platform::FormatType;
using Platform::MajorType;
using Platform::MediaResult;
using Platform::MediaSample;
using Platform::MediaType;
using Platform::PixelFormat;
using Platform::SubType;
using TestSupport::TexturePixel;

// Only the size is set; the type test overrides the major type, subtype and format itself.
MediaType VideoType(int width, int height) {
  MediaType type;
  type.width = width;
  type.height = height;
  return type;
}

// The writer on the graphics device, as the movie graph connects it.
class MovieWriterTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(64, 48);
    // SetMediaType builds its texture on this device, so the device is set before any test
    // connects.
    writer.device = &Device();
  }
  std::vector<std::uint8_t> TexturePixels() {
    std::vector<std::uint8_t> pixels;
    // Reading under frameLock keeps the read from overlapping a copy made while the writer holds
    // that same lock.
    std::lock_guard<std::mutex> guard(frameLock);
    EXPECT_TRUE(writer.texture->Read(pixels));
    return pixels;
  }

  std::mutex frameLock;
  Drawing::MovieWriter writer;
};

}  // namespace

TEST(MovieWriterTypeTest, AcceptsOnlyVideoInTwentyFourBitRgb) {
  Drawing::MovieWriter writer;
  // A null type gets its own result, Pointer, rather than Fail.
  EXPECT_EQ(writer.CheckMediaType(nullptr), MediaResult::Pointer);
  const struct {
    MajorType major;
    SubType sub;
    FormatType format;
    MediaResult expected;
  } cases[] = {
      {MajorType::Video, SubType::RGB24, FormatType::VideoInfo, MediaResult::Ok},
      {MajorType::Audio, SubType::RGB24, FormatType::VideoInfo, MediaResult::Fail},
      {MajorType::Video, SubType::RGB32, FormatType::VideoInfo, MediaResult::Fail},
      {MajorType::Video, SubType::RGB24, FormatType::VideoInfo2, MediaResult::Fail},
      {MajorType::Audio, SubType::PCM, FormatType::WaveFormatEx, MediaResult::Fail},
  };
  // Only Video with RGB24 in a VideoInfo format is accepted; changing any one of the three is
  // refused.
  for (const auto& c : cases) {
    MediaType type = VideoType(8, 8);
    type.majorType = c.major;
    type.subType = c.sub;
    type.formatType = c.format;
    EXPECT_EQ(writer.CheckMediaType(&type), c.expected);
  }
}

TEST_F(MovieWriterTest, MakesOneDeviceTextureAtTheFirstSize) {
  ASSERT_EQ(writer.SetMediaType(VideoType(1280, 720)), MediaResult::Ok);
  ASSERT_NE(writer.texture, nullptr);
  const auto texture = writer.texture;
  EXPECT_EQ(texture->Width(), 1280);
  EXPECT_EQ(texture->Height(), 720);
  EXPECT_EQ(texture->Format(), PixelFormat::A8R8G8B8);
  EXPECT_FALSE(texture->IsRenderTarget());
  EXPECT_EQ(writer.format, PixelFormat::A8R8G8B8);
  EXPECT_EQ(writer.width, 1280);
  EXPECT_EQ(writer.height, 720);
  // 3840 = 1280 × 3, already a multiple of four.
  EXPECT_EQ(writer.sourceStride, 3840);

  // A second, smaller type is accepted but keeps the first texture and the first size.
  EXPECT_EQ(writer.SetMediaType(VideoType(640, 360)), MediaResult::Ok);
  EXPECT_EQ(writer.texture, texture);
  EXPECT_EQ(writer.width, 1280);
}

TEST_F(MovieWriterTest, ATextureThatCannotBeMadeRefusesTheConnection) {
  const struct {
    const char* name;
    bool withDevice;
    int width;
    int height;
  } cases[] = {
      {"no device", false, 3, 2},
      {"no width", true, 0, 2},
      {"wider than the device allows", true, 1 << 20, 2},
  };
  for (const auto& c : cases) {
    Drawing::MovieWriter refused;
    refused.device = c.withDevice ? &Device() : nullptr;
    // No device, a width of 0, or 1 << 20 pixels wider than the device allows: none can make a
    // texture, so each refuses the connection.
    EXPECT_EQ(refused.SetMediaType(VideoType(c.width, c.height)), MediaResult::Fail) << c.name;
    EXPECT_EQ(refused.texture, nullptr) << c.name;
    const std::vector<std::uint8_t> source(24, 0x10);
    // With no texture, a 24-byte sample is dropped yet still reported as Ok.
    EXPECT_EQ(refused.DoRenderSample(MediaSample{source.data(), source.size()}), MediaResult::Ok) << c.name;
  }
}

TEST_F(MovieWriterTest, ThreePixelsWideFirstSourceRowLandsInTheLastRowAndShowsOnABoard) {
  ASSERT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Ok);
  // 3 pixels × 3 bytes is 9, padded to 12.
  EXPECT_EQ(writer.sourceStride, 12);
  // Two bottom-up rows of three pixels, 12 bytes each with three bytes of padding.
  const std::vector<std::uint8_t> source = {
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xEE, 0xEE, 0xEE,  // bottom: red, green, blue
      0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xEE, 0xEE, 0xEE,  // top
  };
  writer.lock = &frameLock;
  ASSERT_EQ(writer.DoRenderSample(MediaSample{source.data(), source.size()}), MediaResult::Ok);
  const std::vector<std::uint8_t> expected = {
      0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0xFF, 0x07, 0x08, 0x09, 0xFF,  // first texture row
      0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF,  // last texture row
  };
  // The top texture row holds the second source row, and every pixel has 0xFF appended.
  EXPECT_EQ(TexturePixels(), expected);

  // The device uploads the copy when a board showing the texture is drawn.
  Drawing::TextureBoard* board = Boards().CreateBoardSharingTexture(3, 2, 3, 2, writer.texture);
  ASSERT_NE(board, nullptr);
  DrawFrame([&] {
    std::lock_guard<std::mutex> guard(frameLock);
    board->Draw(nullptr);
  });
  const auto screen = ReadTarget();
  // Texture bytes are in blue, green, red, alpha order, so bytes 04 05 06 of the top middle pixel
  // read back as red 06, green 05, blue 04.
  const Rgba red = TargetAt(screen, 0, 1), blue = TargetAt(screen, 2, 1), top = TargetAt(screen, 1, 0);
  EXPECT_EQ((std::vector<int>{red.r, red.g, red.b}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{blue.r, blue.g, blue.b}), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ((std::vector<int>{top.r, top.g, top.b}), (std::vector<int>{0x06, 0x05, 0x04}));
  Boards().ReleaseBoard(board);
}

TEST_F(MovieWriterTest, CopiesEachSampleWhileHoldingTheOwnersLock) {
  writer.lock = &frameLock;
  ASSERT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Ok);
  const std::vector<std::uint8_t> source(24, 0x20);

  std::atomic<bool> done{false};
  // The main thread holds the lock before the thread starts, so the copy blocks until the unlock
  // and has still not finished after 50 ms.
  std::unique_lock<std::mutex> held(frameLock);
  std::thread streaming([&] {
    writer.DoRenderSample(MediaSample{source.data(), source.size()});
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);
  held.unlock();
  streaming.join();
  // The expected value is 0x20 in each colour byte, with the alpha byte set to 0xFF.
  EXPECT_EQ(TexturePixel(*writer.texture, frameLock, 2, 1), 0xFF202020u);
}

TEST_F(MovieWriterTest, DropsSamplesThatAreTooShort) {
  ASSERT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Ok);
  const std::vector<std::uint8_t> source(24, 0x30);
  // 23 bytes is one short of the 24 a 3 by 2 frame needs. The call still returns Ok, but nothing
  // is copied and the texture stays zero.
  EXPECT_EQ(writer.DoRenderSample(MediaSample{source.data(), 23}), MediaResult::Ok);
  EXPECT_EQ(TexturePixels(), std::vector<std::uint8_t>(24, 0));
}
