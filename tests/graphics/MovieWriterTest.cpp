#include "graphics/MovieWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/CpuTexture.h"

namespace {

using Platform::FormatType;
using Platform::MajorType;
using Platform::MediaResult;
using Platform::MediaSample;
using Platform::MediaType;
using Platform::SubType;
using TestSupport::CpuTextureMaker;

MediaType VideoType(int width, int height) {
  MediaType type;
  type.width = width;
  type.height = height;
  return type;
}

class MovieWriterTest : public testing::Test {
protected:
  void SetUp() override { writer.device = maker.AsMaker(); }

  CpuTextureMaker maker;
  Drawing::MovieWriter writer;
};

}  // namespace

TEST_F(MovieWriterTest, AcceptsOnlyVideoInTwentyFourBitRgb) {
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
  for (const auto& c : cases) {
    MediaType type = VideoType(8, 8);
    type.majorType = c.major;
    type.subType = c.sub;
    type.formatType = c.format;
    EXPECT_EQ(writer.CheckMediaType(&type), c.expected);
  }
}

TEST_F(MovieWriterTest, MakesTheTextureOnceAtTheFirstSize) {
  ASSERT_EQ(writer.SetMediaType(VideoType(1280, 720)), MediaResult::Ok);
  ASSERT_EQ(maker.made.size(), 1u);
  EXPECT_EQ(writer.texture, maker.made[0]);
  EXPECT_EQ(maker.made[0]->width, 1280);
  EXPECT_EQ(maker.made[0]->height, 720);
  EXPECT_EQ(writer.width, 1280);
  EXPECT_EQ(writer.height, 720);
  EXPECT_EQ(writer.sourceStride, 3840);

  EXPECT_EQ(writer.SetMediaType(VideoType(640, 360)), MediaResult::Ok);
  EXPECT_EQ(maker.made.size(), 1u);
  EXPECT_EQ(writer.width, 1280);
}

TEST_F(MovieWriterTest, ATextureThatCannotBeMadeRefusesTheConnection) {
  writer.device = [](int, int) { return std::shared_ptr<Platform::ILockableTexture>(); };
  EXPECT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Fail);
  EXPECT_EQ(writer.texture, nullptr);
  writer.device = nullptr;
  EXPECT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Fail);
  EXPECT_EQ(writer.SetMediaType(VideoType(0, 2)), MediaResult::Fail);

  const std::vector<std::uint8_t> source(24, 0x10);
  EXPECT_EQ(writer.DoRenderSample(MediaSample{source.data(), source.size()}), MediaResult::Ok);
}

TEST_F(MovieWriterTest, CopiesEachSampleWhileHoldingTheOwnersLock) {
  std::mutex ownerLock;
  writer.lock = &ownerLock;
  ASSERT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Ok);
  auto texture = maker.made[0];
  const std::vector<std::uint8_t> source(24, 0x20);

  std::atomic<bool> done{false};
  std::unique_lock<std::mutex> held(ownerLock);
  std::thread streaming([&] {
    writer.DoRenderSample(MediaSample{source.data(), source.size()});
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);
  EXPECT_EQ(texture->Unlocks(), 0);
  held.unlock();
  streaming.join();

  EXPECT_EQ(texture->Unlocks(), 1);
  EXPECT_EQ(texture->Pixel(2, 1), 0xFF202020u);
}

TEST_F(MovieWriterTest, DropsSamplesThatAreTooShortOrCannotBeLocked) {
  ASSERT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Ok);
  auto texture = maker.made[0];
  const std::vector<std::uint8_t> source(24, 0x30);
  const std::vector<std::uint8_t> before = texture->bits;

  EXPECT_EQ(writer.DoRenderSample(MediaSample{source.data(), 23}), MediaResult::Ok);
  EXPECT_EQ(texture->bits, before);

  texture->failLock = true;
  EXPECT_EQ(writer.DoRenderSample(MediaSample{source.data(), source.size()}), MediaResult::Ok);
  EXPECT_EQ(texture->bits, before);
  EXPECT_EQ(texture->Unlocks(), 1);  // the short sample's lock; the failed lock is not unlocked
}

TEST_F(MovieWriterTest, ATextureSmallerThanThePictureIsNeverWrittenPastItsEnd) {
  writer.device = [this](int, int) { return maker.Make(2, 2); };
  ASSERT_EQ(writer.SetMediaType(VideoType(3, 2)), MediaResult::Ok);
  const std::vector<std::uint8_t> source(24, 0x50);
  const std::vector<std::uint8_t> before = maker.made[0]->bits;
  EXPECT_EQ(writer.DoRenderSample(MediaSample{source.data(), source.size()}), MediaResult::Ok);
  EXPECT_EQ(maker.made[0]->bits, before);
}
