/*
 * Plays generated movies through the renderer and watches the texture its writer fills on a
 * streaming thread. Each fixture test gives the renderer its frame lock before Open and reads
 * texture pixels under that lock. TearDown closes the renderer before dropping its own texture
 * reference. The tests cover opening, running to the end, seeking back, stopping, a size change
 * mid-movie, a truncated file, closing and destruction. Separate tests cover a renderer never
 * opened, sound with no device, and files that cannot be opened.
 */
#include "graphics/MovieRenderer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <thread>

#include "graphics/GraphicsTestBase.h"
#include "harness/ToolRunner.h"
#include "platform/system/LogOutput.h"
#include "support/LogText.h"
#include "support/MovieFixtures.h"
#include "support/RecordingSink.h"
#include "support/TestFolder.h"

namespace {

using TestSupport::FillTexture;
using TestSupport::GeneratedMovie;
using TestSupport::NearColour;
using TestSupport::TexturePixel;
using TestSupport::WaitUntil;

// The object that shows the movie: its frame lock outlives the renderer, and it keeps
// the texture as its board would.
class MovieRendererTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(160, 120);
    // The lock is set before Open, which hands it to the writer it connects; the first test checks
    // filter->lock afterwards.
    renderer.lock = &frameLock;
  }
  void TearDown() override {
    // Closing first means no sample is being written while this test's texture reference is
    // released.
    renderer.Close();
    texture.reset();
    GraphicsTestBase::TearDown();
  }

  bool OpenGenerated(const std::string& kind) {
    std::string path = GeneratedMovie(kind);
    // Open can succeed without a filter, as the no-device sound test shows, so a missing filter
    // counts as failure here.
    if (path.empty() || !renderer.Open(&Device(), path) || !renderer.filter) return false;
    texture = renderer.filter->texture;
    return texture != nullptr;
  }
  std::uint32_t Pixel(int x, int y) { return TexturePixel(*texture, frameLock, x, y); }
  // Reads the centre pixel's alpha byte: it is 0 before any frame arrives and 255 once a frame has
  // been copied.
  bool Written() { return (Pixel(texture->Width() / 2, texture->Height() / 2) >> 24) == 255; }
  bool ShowsPattern() {
    for (const auto& p : TestSupport::PatternQuadrants(160, 120))
      if (!NearColour(Pixel(p.x, p.y), p.red, p.green, p.blue)) return false;
    return true;
  }
  // Marks the texture, waits a while and tells whether the mark is still whole.
  bool LeftAlone() {
    // The 0x11 fill gives every byte, alpha included, a value no copied frame leaves, so any write
    // in the next 100 ms shows up.
    FillTexture(*texture, frameLock, 0x11);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::uint8_t> pixels;
    // Comparing under the lock means a copy cannot be half done while the bytes are read.
    std::lock_guard<std::mutex> guard(frameLock);
    return texture->Read(pixels) && pixels == std::vector<std::uint8_t>(pixels.size(), 0x11);
  }
  bool Ended() { return renderer.filter->IsEndOfStream(); }

  std::mutex frameLock;
  Drawing::MovieRenderer renderer;
  std::shared_ptr<Platform::DeviceTexture> texture;
};

}  // namespace

TEST_F(MovieRendererTest, OpenConnectsTheWriterAtTheVideoSize) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  EXPECT_EQ(renderer.device, &Device());
  EXPECT_EQ(renderer.filter->device, &Device());
  EXPECT_EQ(renderer.filter->lock, &frameLock);
  EXPECT_EQ(texture->Width(), 160);
  EXPECT_EQ(texture->Height(), 120);
  EXPECT_EQ(texture->Format(), Platform::PixelFormat::A8R8G8B8);
  EXPECT_EQ(renderer.width, 160);
  EXPECT_EQ(renderer.height, 120);
  // 480 is 160 pixels × 3 bytes, already a multiple of four.
  EXPECT_EQ(renderer.stride, 480);
  ASSERT_NE(renderer.mediaPosition, nullptr);
  // The generated pattern movie lasts about two seconds.
  EXPECT_NEAR(renderer.mediaPosition->get_StopTime(), 2.0, 0.2);
  EXPECT_EQ(renderer.mediaPosition->get_CurrentPosition(), 0.0);
  EXPECT_FALSE(Written());  // nothing is written before the movie runs
}

TEST_F(MovieRendererTest, ThePatternIsInTheTextureAfterAboutOneSecond) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return renderer.mediaPosition->get_CurrentPosition() >= 1.0; }));
  EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(); }));
}

TEST_F(MovieRendererTest, EndsAtTheStopTimeAndRestartsFromPositionZero) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  EXPECT_TRUE(renderer.mediaEvent->IsComplete());
  EXPECT_GE(renderer.mediaPosition->get_CurrentPosition(), renderer.mediaPosition->get_StopTime());
  EXPECT_TRUE(ShowsPattern());

  // Seeking to zero clears both the end-of-stream flag and the completion event at once.
  renderer.mediaPosition->put_CurrentPosition(0);
  EXPECT_FALSE(Ended());
  EXPECT_FALSE(renderer.mediaEvent->IsComplete());
  // The black lead-in comes again, then the pattern to the end.
  EXPECT_TRUE(WaitUntil([&] { return NearColour(Pixel(40, 30), 0, 0, 0); }));
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  EXPECT_TRUE(ShowsPattern());
}

TEST_F(MovieRendererTest, StopKeepsThePositionAndNothingIsWrittenUntilRunAgain) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return Written(); }));
  renderer.mediaControl->Stop();
  // After Stop the position stays frozen, yet it can still be set while stopped.
  const double position = renderer.mediaPosition->get_CurrentPosition();
  EXPECT_TRUE(LeftAlone());
  EXPECT_EQ(renderer.mediaPosition->get_CurrentPosition(), position);
  renderer.mediaPosition->put_CurrentPosition(0.5);
  EXPECT_EQ(renderer.mediaPosition->get_CurrentPosition(), 0.5);

  renderer.mediaControl->Run();
  EXPECT_TRUE(WaitUntil([&] { return Ended(); }));
  EXPECT_TRUE(ShowsPattern());
}

TEST_F(MovieRendererTest, APictureSizeChangeIsScaledToTheTextureSize) {
  // The resize movie changes its picture size partway through, but the texture keeps its first 64
  // by 48 size.
  ASSERT_TRUE(OpenGenerated("resize"));
  EXPECT_EQ(texture->Width(), 64);
  EXPECT_EQ(texture->Height(), 48);
  renderer.mediaControl->Run();
  // A red second at the texture's size, then a blue one at half of it.
  EXPECT_TRUE(WaitUntil([&] { return NearColour(Pixel(32, 24), 255, 0, 0); }));
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  // Blue corners and a blue centre show the half-size second picture stretched over the whole
  // texture.
  for (auto [x, y] : {std::pair{0, 0}, {63, 47}, {32, 24}})
    EXPECT_TRUE(NearColour(Pixel(x, y), 0, 0, 255)) << x << "," << y;
}

TEST_F(MovieRendererTest, AMovieCutShortPlaysWhatItHasAndEnds) {
  const std::string whole = GeneratedMovie("pattern");
  ASSERT_FALSE(whole.empty());
  const std::string cut = whole + ".cut.dat";
  const std::string bytes = TestSupport::ReadBytes(whole);
  // Only the first half of the file's bytes is kept.
  TestSupport::WriteBytes(cut, bytes.substr(0, bytes.size() / 2));
  ASSERT_TRUE(renderer.Open(&Device(), cut));
  ASSERT_NE(renderer.filter->texture, nullptr);
  texture = renderer.filter->texture;
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  EXPECT_TRUE(Written());
  // Even cut short, the position reaches the stop time once the stream ends.
  EXPECT_GE(renderer.mediaPosition->get_CurrentPosition(), renderer.mediaPosition->get_StopTime());
}

TEST_F(MovieRendererTest, CloseJoinsTheStreamingThreadBeforeTheTextureGoes) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return Written(); }));
  renderer.Close();
  // After Close every interface member and the device are null.
  EXPECT_EQ(renderer.mediaControl, nullptr);
  EXPECT_EQ(renderer.mediaPosition, nullptr);
  EXPECT_EQ(renderer.mediaEvent, nullptr);
  EXPECT_EQ(renderer.basicAudio, nullptr);
  EXPECT_EQ(renderer.filter, nullptr);
  EXPECT_EQ(renderer.device, nullptr);
  // The texture stays alive through this test's own reference, so LeftAlone shows that no frame is
  // written after Close.
  EXPECT_TRUE(LeftAlone());
  renderer.Close();  // a second close does nothing
}

TEST_F(MovieRendererTest, DestroyingARunningRendererStopsItBeforeTheLockGoes) {
  auto lock = std::make_unique<std::mutex>();
  auto running = std::make_unique<Drawing::MovieRenderer>();
  running->lock = lock.get();
  ASSERT_TRUE(running->Open(&Device(), GeneratedMovie("pattern")));
  texture = running->filter->texture;
  ASSERT_NE(texture, nullptr);
  running->mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return (TexturePixel(*texture, *lock, 80, 60) >> 24) == 255; }));
  // The renderer is destroyed while running, before its lock; its destructor has to stop streaming
  // before the mutex is freed on the next line.
  running.reset();
  lock.reset();
}

// Closing a renderer that was never opened leaves its graph null.
TEST(MovieRendererLifetimeTest, CloseOnARendererNeverOpenedDoesNothing) {
  Drawing::MovieRenderer renderer;
  renderer.Close();
  EXPECT_EQ(renderer.graph, nullptr);
}

TEST(MovieRendererSoundTest, OpenSetsFullVolumeWhenTheMovieHasSound) {
  TestSupport::RecordingOutput output;
  Drawing::MovieRenderer renderer;
  // Without a device the picture finds no connection; the sound still plays.
  ASSERT_TRUE(renderer.Open(nullptr, TestSupport::GeneratedMovie("tone")));
  // Open sets the volume to 0, the full level, and the recording output receives that volume at
  // 44100 Hz.
  EXPECT_EQ(renderer.basicAudio->get_Volume(), 0);
  EXPECT_EQ(output.Snapshot().volume, 0);
  EXPECT_EQ(output.Snapshot().sampleRate, 44100);
}

TEST(MovieRendererLogTest, AFileThatCannotBeOpenedIsLoggedAndOpensNothing) {
  Platform::LogRecorder log;
  const TestSupport::TestFolder folderFolder("movie-log");
  const std::string folder = folderFolder.Path();
  TestSupport::WriteBytes(folder + "garbage.dat", std::string(4096, '\0'));
  ASSERT_EQ(mkfifo((folder + "pipe.dat").c_str(), 0600), 0);
  // The four paths are a missing file in a folder with a non-ASCII name, 4096 zero bytes, a folder
  // and a named pipe. Each must fail with the same logged line ending in \r\n and leave no graph,
  // control or filter.
  const std::string paths[] = {
      folder + "ムービー/missing.dat",
      folder + "garbage.dat",
      folder,
      folder + "pipe.dat",
  };
  for (const std::string& path : paths) {
    log.Clear();
    Drawing::MovieRenderer renderer;
    EXPECT_FALSE(renderer.Open(nullptr, path)) << path;
    EXPECT_EQ(TestSupport::LogText(log), "ムービーファイルの読み込みに失敗しました。(" + path + ")\r\n");
    EXPECT_EQ(renderer.graph, nullptr);
    EXPECT_EQ(renderer.mediaControl, nullptr);
    EXPECT_EQ(renderer.filter, nullptr);
    renderer.Close();
  }
}
