#include "graphics/MovieRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "debug/DebugManager.h"
#include "harness/ToolRunner.h"
#include "settings/SettingManager.h"
#include "support/CpuTexture.h"
#include "support/MovieFixtures.h"
#include "support/RecordingSink.h"

namespace {

using TestSupport::CpuTexture;
using TestSupport::CpuTextureMaker;
using TestSupport::GeneratedMovie;
using TestSupport::NearColour;
using TestSupport::WaitUntil;

// The generated test pattern: black until 0.4 s, then four coloured quadrants.
struct PatternPoint {
  int x, y, red, green, blue;
};
constexpr PatternPoint kPattern[] = {
    {40, 30, 255, 0, 0}, {120, 30, 0, 255, 0}, {40, 90, 0, 0, 255}, {120, 90, 255, 255, 255}};

// The object that shows the movie: its frame lock outlives the renderer.
class MovieRendererTest : public testing::Test {
protected:
  void SetUp() override { renderer.lock = &frameLock; }

  bool OpenGenerated(const std::string& kind) {
    std::string path = GeneratedMovie(kind);
    return !path.empty() && renderer.Open(maker.AsMaker(), path);
  }
  CpuTexture& Texture() { return *maker.made.at(0); }
  bool ShowsPattern() {
    std::lock_guard<std::mutex> guard(frameLock);
    for (const auto& p : kPattern)
      if (!NearColour(Texture().Pixel(p.x, p.y), p.red, p.green, p.blue)) return false;
    return true;
  }

  std::mutex frameLock;
  CpuTextureMaker maker;
  Drawing::MovieRenderer renderer;
};

}  // namespace

TEST_F(MovieRendererTest, OpenConnectsTheWriterAtTheVideoSize) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  ASSERT_NE(renderer.filter, nullptr);
  ASSERT_EQ(maker.made.size(), 1u);
  EXPECT_EQ(renderer.filter->texture, maker.made[0]);
  EXPECT_EQ(renderer.filter->lock, &frameLock);
  EXPECT_EQ(renderer.width, 160);
  EXPECT_EQ(renderer.height, 120);
  EXPECT_EQ(renderer.stride, 480);
  ASSERT_NE(renderer.mediaPosition, nullptr);
  EXPECT_NEAR(renderer.mediaPosition->get_StopTime(), 2.0, 0.2);
  EXPECT_EQ(renderer.mediaPosition->get_CurrentPosition(), 0.0);
  EXPECT_EQ(Texture().Unlocks(), 0);  // nothing is written before the movie runs
}

TEST_F(MovieRendererTest, ThePatternIsInTheTextureAfterAboutOneSecond) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return renderer.mediaPosition->get_CurrentPosition() >= 1.0; }));
  EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(); }));
  renderer.Close();
  // The first pictures were the black lead-in.
  std::vector<std::uint32_t> probed = Texture().Probed();
  ASSERT_FALSE(probed.empty());
  EXPECT_TRUE(NearColour(probed.front(), 0, 0, 0));
}

TEST_F(MovieRendererTest, EndsAtTheStopTimeAndRestartsFromPositionZero) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  Texture().SetProbe(40, 30);
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return renderer.filter->IsEndOfStream(); }));
  EXPECT_TRUE(renderer.mediaEvent->IsComplete());
  const double stop = renderer.mediaPosition->get_StopTime();
  EXPECT_GE(renderer.mediaPosition->get_CurrentPosition(), stop);
  const int framesOfFirstRun = Texture().Unlocks();
  EXPECT_GE(framesOfFirstRun, 45);
  EXPECT_TRUE(NearColour(Texture().Probed().back(), 255, 0, 0));

  renderer.mediaPosition->put_CurrentPosition(0);
  EXPECT_FALSE(renderer.filter->IsEndOfStream());
  EXPECT_FALSE(renderer.mediaEvent->IsComplete());
  ASSERT_TRUE(WaitUntil([&] { return renderer.filter->IsEndOfStream(); }));

  // The second run showed the black lead-in again, then the pattern to the end.
  std::vector<std::uint32_t> probed = Texture().Probed();
  ASSERT_GE(probed.size(), static_cast<std::size_t>(framesOfFirstRun + 45));
  EXPECT_TRUE(NearColour(probed[framesOfFirstRun], 0, 0, 0));
  EXPECT_TRUE(NearColour(probed.back(), 255, 0, 0));
}

TEST_F(MovieRendererTest, StopKeepsThePositionAndNothingIsWrittenUntilRunAgain) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return Texture().Unlocks() > 0; }));
  renderer.mediaControl->Stop();
  const int written = Texture().Unlocks();
  const double position = renderer.mediaPosition->get_CurrentPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Texture().Unlocks(), written);
  EXPECT_EQ(renderer.mediaPosition->get_CurrentPosition(), position);
  renderer.mediaPosition->put_CurrentPosition(0.5);
  EXPECT_EQ(renderer.mediaPosition->get_CurrentPosition(), 0.5);

  renderer.mediaControl->Run();
  EXPECT_TRUE(WaitUntil([&] { return renderer.filter->IsEndOfStream(); }));
}

TEST_F(MovieRendererTest, APictureSizeChangeIsScaledToTheTextureSize) {
  ASSERT_TRUE(OpenGenerated("resize"));
  ASSERT_EQ(maker.made.size(), 1u);
  EXPECT_EQ(Texture().width, 64);
  EXPECT_EQ(Texture().height, 48);
  Texture().SetProbe(32, 24);
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return renderer.filter->IsEndOfStream(); }));
  std::vector<std::uint32_t> probed = Texture().Probed();
  ASSERT_GE(probed.size(), 45u);
  EXPECT_TRUE(NearColour(probed.front(), 255, 0, 0));
  EXPECT_TRUE(NearColour(probed.back(), 0, 0, 255));
  std::lock_guard<std::mutex> guard(frameLock);
  EXPECT_TRUE(NearColour(Texture().Pixel(0, 0), 0, 0, 255));
  EXPECT_TRUE(NearColour(Texture().Pixel(63, 47), 0, 0, 255));
}

TEST_F(MovieRendererTest, AMovieCutShortPlaysWhatItHasAndEnds) {
  const std::string whole = GeneratedMovie("pattern");
  ASSERT_FALSE(whole.empty());
  const std::string cut = whole + ".cut.dat";
  const std::string bytes = ReadBytes(whole);
  WriteBytes(cut, bytes.substr(0, bytes.size() / 2));
  ASSERT_TRUE(renderer.Open(maker.AsMaker(), cut));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return renderer.filter->IsEndOfStream(); }));
  EXPECT_GT(Texture().Unlocks(), 0);
  EXPECT_GE(renderer.mediaPosition->get_CurrentPosition(), renderer.mediaPosition->get_StopTime());
}

TEST_F(MovieRendererTest, CloseJoinsTheStreamingThreadBeforeTheTextureGoes) {
  ASSERT_TRUE(OpenGenerated("pattern"));
  renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return Texture().Unlocks() > 0; }));
  renderer.Close();
  EXPECT_EQ(renderer.mediaControl, nullptr);
  EXPECT_EQ(renderer.mediaPosition, nullptr);
  EXPECT_EQ(renderer.mediaEvent, nullptr);
  EXPECT_EQ(renderer.basicAudio, nullptr);
  EXPECT_EQ(renderer.filter, nullptr);
  const int written = Texture().Unlocks();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Texture().Unlocks(), written);
  renderer.Close();  // a second close does nothing
}

TEST(MovieRendererLifetimeTest, DestroyingARunningRendererStopsItBeforeTheLockGoes) {
  CpuTextureMaker maker;
  auto lock = std::make_unique<std::mutex>();
  auto renderer = std::make_unique<Drawing::MovieRenderer>();
  renderer->lock = lock.get();
  std::string path = GeneratedMovie("pattern");
  ASSERT_TRUE(renderer->Open(maker.AsMaker(), path));
  renderer->mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return maker.made[0]->Unlocks() > 0; }));
  renderer.reset();
  lock.reset();
  maker.made.clear();
}

TEST(MovieRendererLifetimeTest, CloseOnARendererNeverOpenedDoesNothing) {
  Drawing::MovieRenderer renderer;
  renderer.Close();
  EXPECT_EQ(renderer.graph, nullptr);
}

TEST(MovieRendererSoundTest, OpenSetsFullVolumeWhenTheMovieHasSound) {
  TestSupport::RecordingOutput output;
  CpuTextureMaker maker;
  Drawing::MovieRenderer renderer;
  ASSERT_TRUE(renderer.Open(maker.AsMaker(), GeneratedMovie("tone")));
  EXPECT_EQ(renderer.basicAudio->get_Volume(), 0);
  EXPECT_EQ(output.Snapshot().volume, 0);
  EXPECT_EQ(output.Snapshot().sampleRate, 44100);
}

class MovieRendererLogTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    settings.system.debugWindow = 1;
    debug = std::make_unique<Debug::DebugManager>();
    debug->OpenWindow();
    ASSERT_NE(debug->GetWindow(), nullptr);
  }
  void TearDown() override {
    debug.reset();
    SDL_Quit();
  }

  Setting::SettingManager settings;
  std::unique_ptr<Debug::DebugManager> debug;
};

TEST_F(MovieRendererLogTest, AFileThatCannotBeOpenedIsLoggedAndOpensNothing) {
  const std::string folder = MakeTestFolder("movie-log");
  WriteBytes(folder + "garbage.dat", std::string(4096, '\0'));
  const std::string paths[] = {
      folder + "ムービー/missing.dat",
      folder + "garbage.dat",
      folder,
  };
  for (const std::string& path : paths) {
    debug->GetWindow()->ClearLog();
    CpuTextureMaker maker;
    Drawing::MovieRenderer renderer;
    EXPECT_FALSE(renderer.Open(maker.AsMaker(), path)) << path;
    EXPECT_EQ(debug->GetWindow()->GetLog(), "ムービーファイルの読み込みに失敗しました。(" + path + ")\r\n");
    EXPECT_EQ(renderer.graph, nullptr);
    EXPECT_EQ(renderer.mediaControl, nullptr);
    EXPECT_EQ(renderer.filter, nullptr);
    EXPECT_TRUE(maker.made.empty());
    renderer.Close();
  }
}
