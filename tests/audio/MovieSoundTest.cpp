#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/system/Clock.h"
#include "platform/movie/MovieAudioOutput.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/sound/SoundDevice.h"
#include "platform/movie/VideoRenderer.h"
#include "support/MovieFixtures.h"

namespace {

using TestSupport::GeneratedMovie;
using TestSupport::WaitUntil;

// Takes every picture and drops it: the pictures set the movie's pace.
class DroppingRenderer : public Platform::VideoRenderer {
public:
  Platform::MediaResult CheckMediaType(const Platform::MediaType*) override { return Platform::MediaResult::Ok; }
  Platform::MediaResult SetMediaType(const Platform::MediaType&) override { return Platform::MediaResult::Ok; }
  Platform::MediaResult DoRenderSample(const Platform::MediaSample&) override { return Platform::MediaResult::Ok; }
};

// The sound manager on a silent device whose clock moves only with the test's own mixing,
// which so moves the movie's sound on; the decoder is declared last, to go first.
class MovieSoundTest : public testing::Test {
protected:
  MovieSoundTest() { manager.Initialize(std::move(owned), false); }

  bool Open(long volume) {
    const std::string path = GeneratedMovie("tone");
    decoder.AddRenderer(std::make_shared<DroppingRenderer>());
    if (path.empty() || !decoder.AddSourceFilter(path)) return false;
    decoder.Render();
    return decoder.HasAudio() && decoder.put_Volume(volume);
  }

  // Mixes until `enough` samples were not silent or the movie has played `seconds`. What
  // the movie wrote ahead keeps coming out after its end, however slowly this mixes.
  void MixWhilePlaying(std::size_t enough, double seconds) {
    decoder.Run();
    const bool ended = WaitUntil([&] {
      std::vector<std::int16_t> out(2 * 220);
      device->Mix(out.data(), 220);
      clock.Advance(5);
      for (std::int16_t sample : out) {
        audible += sample != 0;
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
      }
      return audible >= enough || decoder.get_CurrentPosition() >= seconds;
    });
    EXPECT_TRUE(ended) << "the movie neither sounded nor played on";
    decoder.Stop();
  }

  Platform::FakeClock clock;
  std::unique_ptr<Platform::SoundDevice> owned = Platform::SoundDevice::CreateSilent();
  Platform::SoundDevice* device = owned.get();
  Audio::SoundManager manager;
  Platform::MovieDecoder decoder;
  std::size_t audible = 0;
  int peak = 0;
};

struct VolumeCase {
  long volume;
  double gain;
};

class MovieSoundVolumeTest : public MovieSoundTest, public testing::WithParamInterface<VolumeCase> {};

}  // namespace

TEST_P(MovieSoundVolumeTest, MovieToneReachesTheMixAtTheRequestedVolume) {
  ASSERT_TRUE(Open(GetParam().volume));
  // A fifth of a second of stereo sound.
  MixWhilePlaying(2 * 44100 / 5, 60);
  ASSERT_GE(audible, 2u * 44100 / 5);
  // The tone peaks at 4096; the codec may move a peak by a few hundred.
  EXPECT_NEAR(peak, 4096 * GetParam().gain, 600 * GetParam().gain);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MovieSoundVolumeTest,
                         testing::Values(VolumeCase{0, 1.0}, VolumeCase{-1200, 0.251189}),
                         [](const testing::TestParamInfo<VolumeCase>& info) {
                           return "Minus" + std::to_string(-info.param.volume);
                         });

TEST_F(MovieSoundTest, AtMinus10000TheMovieIsSilent) {
  ASSERT_TRUE(Open(-10000));
  MixWhilePlaying(1, 1.0);
  EXPECT_EQ(audible, 0u);
}

TEST(MovieSound, SinksAreMadeWhileTheSoundManagerHasADevice) {
  Platform::FakeClock clock;
  {
    Audio::SoundManager manager;
    manager.Initialize(nullptr, false);
    EXPECT_EQ(Platform::MakeMovieAudioSink(), nullptr);
    manager.Initialize(Platform::SoundDevice::CreateSilent(), false);
    EXPECT_NE(Platform::MakeMovieAudioSink(), nullptr);
  }
  EXPECT_EQ(Platform::MakeMovieAudioSink(), nullptr);
}
