/*
 * Tests MovieDecoder on generated movies: pictures delivered to a counting renderer, paced by a
 * fake engine clock, sound written to a recording sink with its volume, refused volumes and
 * sources, a renderer that refuses video, and files opened ahead on another thread. The fixture's
 * Open adds the renderer before the source filter and then calls Render, so the renderer is in
 * place when the streams are connected. Tests that need no sound sink build their own decoder
 * outside the fixture.
 */
#include "platform/movie/MovieDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "harness/ToolRunner.h"
#include "platform/system/Clock.h"
#include "support/MovieFixtures.h"
#include "support/RecordingSink.h"
#include "support/TestFolder.h"
#include "support/Waiting.h"

namespace {

using Platform::MediaResult;
using TestSupport::GeneratedMovie;
using TestSupport::WaitUntil;

// A renderer that takes any picture and only counts them.
class CountingRenderer : public Platform::VideoRenderer {
public:
  // Accepts any non-null type; the Refusing subclass below overrides this to reject the video.
  MediaResult CheckMediaType(const Platform::MediaType* type) override {
    return type ? MediaResult::Ok : MediaResult::Pointer;
  }
  // Records the picture size the decoder settles on, for the tests to check.
  MediaResult SetMediaType(const Platform::MediaType& type) override {
    width = type.width;
    height = type.height;
    return MediaResult::Ok;
  }
  // pictures and lastLength are atomic because the tests poll them while playback runs.
  MediaResult DoRenderSample(const Platform::MediaSample& sample) override {
    lastLength = sample.length;
    ++pictures;
    return MediaResult::Ok;
  }

  int width = 0;
  int height = 0;
  std::atomic<std::size_t> lastLength{0};
  std::atomic<int> pictures{0};
};

class MovieDecoderTest : public testing::Test {
protected:
  // Returns false if the movie could not be generated (empty path) or its source was refused;
  // Render's outcome is left for each test to check.
  bool Open(const std::string& kind) {
    decoder.AddRenderer(renderer);
    std::string path = GeneratedMovie(kind);
    if (path.empty() || !decoder.AddSourceFilter(path)) return false;
    decoder.Render();
    return true;
  }

  // Declared first: the sinks the decoder makes record into it until the decoder is gone.
  TestSupport::RecordingOutput output;
  std::shared_ptr<CountingRenderer> renderer = std::make_shared<CountingRenderer>();
  Platform::MovieDecoder decoder;
};

// The peak and the rising zero crossings per second of mono samples.
struct ToneMeasure {
  int peak = 0;
  double frequency = 0;
};

// Example: a 1000 Hz tone over 22050 samples at 44100 Hz crosses upward about 500 times, and 500 *
// 44100 / 22050 = 1000.
ToneMeasure Measure(const std::vector<std::int16_t>& samples, int sampleRate) {
  ToneMeasure measure;
  int crossings = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The cast lets -32768 become 32768 in int without overflow.
    measure.peak = std::max(measure.peak, std::abs(static_cast<int>(samples[i])));
    if (i > 0 && samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  measure.frequency = crossings * static_cast<double>(sampleRate) / static_cast<double>(samples.size());
  return measure;
}

}  // namespace

TEST_F(MovieDecoderTest, PicturesAreBottomUpBgrRowsPaddedToFourBytes) {
  ASSERT_TRUE(Open("pattern"));
  EXPECT_TRUE(decoder.HasVideo());
  EXPECT_FALSE(decoder.HasAudio());
  EXPECT_EQ(renderer->width, 160);
  EXPECT_EQ(renderer->height, 120);
  decoder.Run();
  ASSERT_TRUE(WaitUntil([&] { return renderer->pictures > 0; }));
  decoder.Stop();
  // At 160 pixels of 3 bytes a row is 480 bytes, already a multiple of four, so each of the 120
  // rows needs no padding: 57600 bytes in all.
  EXPECT_EQ(renderer->lastLength, 480u * 120u);
}

// On a stepped engine clock each picture comes at its time on that clock, however fast the
// streaming thread runs: the pattern has 25 a second and lasts two seconds.
TEST_F(MovieDecoderTest, PicturesComeAtTheirTimesOnTheEngineClock) {
  Platform::FakeClock clock(5000);
  ASSERT_TRUE(Open("pattern"));
  decoder.Run();
  const auto caughtUp = [&] { return decoder.IsCaughtUp(); };
  // Pictures come every 40 ms from time 0. At 0.02 s only the first is due; at 0.42 s those at 0,
  // 0.04 … 0.40 make 11.
  clock.Advance(20);
  TestSupport::AwaitState(caughtUp);
  EXPECT_EQ(renderer->pictures, 1);
  EXPECT_DOUBLE_EQ(decoder.get_CurrentPosition(), 0.02);
  clock.Advance(400);
  TestSupport::AwaitState(caughtUp);
  EXPECT_EQ(renderer->pictures, 11);
  EXPECT_DOUBLE_EQ(decoder.get_CurrentPosition(), 0.42);
  EXPECT_FALSE(decoder.IsComplete());
  // At 2.42 s the two-second movie has ended.
  clock.Advance(2000);
  TestSupport::AwaitState(caughtUp);
  EXPECT_TRUE(decoder.IsComplete());

  // Back to the start, the clock counts from there: the first picture again, and no more.
  const int before = renderer->pictures;
  // After the seek the clock counts from 0 again, so the next 20 ms bring exactly one picture and
  // the movie is no longer complete.
  decoder.put_CurrentPosition(0);
  clock.Advance(20);
  TestSupport::AwaitState(caughtUp);
  EXPECT_EQ(renderer->pictures, before + 1);
  EXPECT_FALSE(decoder.IsComplete());
  decoder.Stop();
}

TEST_F(MovieDecoderTest, SoundAtMinus1200ReachesTheSinkAtThatVolume) {
  ASSERT_TRUE(Open("tone"));
  ASSERT_TRUE(decoder.HasAudio());
  ASSERT_TRUE(decoder.put_Volume(-1200));
  decoder.Run();
  // Waits for half a second of mono samples at 44100 Hz.
  ASSERT_TRUE(WaitUntil([&] { return output.Snapshot().samples.size() >= 44100u / 2; }));
  decoder.Stop();

  TestSupport::SinkRecord record = output.Snapshot();
  EXPECT_EQ(record.sampleRate, 44100);
  EXPECT_EQ(record.channels, 1);
  EXPECT_EQ(record.volume, -1200);
  // The volume must reach the sink before its first write, so no sound goes out at full volume.
  EXPECT_EQ(record.volumeAtFirstWrite, -1200);
  EXPECT_EQ(decoder.get_Volume(), -1200);
  // The decoded tone itself is untouched: the device applies the volume.
  ToneMeasure tone = Measure(record.samples, record.sampleRate);
  // The samples are checked with a tolerance of 600 around a peak of 4096, showing -1200 was not
  // applied to them.
  EXPECT_NEAR(tone.peak, 4096, 600);
  EXPECT_NEAR(tone.frequency, 1000, 50);
}

TEST_F(MovieDecoderTest, AtMinus10000NoSoundIsDecodedUntilTheVolumeRises) {
  ASSERT_TRUE(Open("tone"));
  ASSERT_TRUE(decoder.put_Volume(-10000));
  decoder.Run();
  ASSERT_TRUE(WaitUntil([&] { return decoder.IsComplete(); }));
  // At -10000 no audio is decoded at all, yet video still plays: the two-second movie at 25 a
  // second has 50 pictures, and at least 45 must arrive.
  EXPECT_EQ(output.Snapshot().writes, 0);
  EXPECT_GE(renderer->pictures, 45);

  ASSERT_TRUE(decoder.put_Volume(-1200));
  // Raising the volume and seeking back restarts the sound, and the seek flushes the sink at least
  // once.
  decoder.put_CurrentPosition(0);
  EXPECT_TRUE(WaitUntil([&] { return output.Snapshot().writes > 0; }));
  EXPECT_GE(output.Snapshot().flushes, 1);
}

TEST_F(MovieDecoderTest, VolumesOutsideTheRangeAreRefused) {
  ASSERT_TRUE(Open("tone"));
  // The range is -10000 to 0; each refusal leaves the volume at its starting 0.
  for (long volume : {-10001L, 1L, 5000L}) EXPECT_FALSE(decoder.put_Volume(volume)) << volume;
  EXPECT_EQ(decoder.get_Volume(), 0);
  EXPECT_TRUE(decoder.put_Volume(-10000));
  EXPECT_TRUE(decoder.put_Volume(0));
}

TEST(MovieDecoderSourceTest, WithoutASoundDeviceTheMoviePlaysSilently) {
  Platform::MovieDecoder decoder;
  auto renderer = std::make_shared<CountingRenderer>();
  decoder.AddRenderer(renderer);
  // Unlike the fixture, no RecordingOutput exists here, so the audio stream is left out and the
  // video plays to its end on its own.
  ASSERT_TRUE(decoder.AddSourceFilter(GeneratedMovie("tone")));
  decoder.Render();
  EXPECT_FALSE(decoder.HasAudio());
  decoder.Run();
  EXPECT_TRUE(WaitUntil([&] { return renderer->IsEndOfStream(); }));
  EXPECT_GE(renderer->pictures, 45);
}

TEST(MovieDecoderSourceTest, NamesAreOnlyLocalFiles) {
  for (const char* name : {"pipe:0", "/nonexistent/movie.dat", "data:,hello", "http://127.0.0.1:9/movie.dat"}) {
    Platform::MovieDecoder decoder;
    EXPECT_FALSE(decoder.AddSourceFilter(name)) << name;
  }
}

// A playlist saved under a movie's name would have the decoder open the files it names;
// only containers that carry their own data are read.
TEST(MovieDecoderSourceTest, APlaylistUnderAMovieNameOpensNothing) {
  const std::string transport = GeneratedMovie("transport");
  ASSERT_FALSE(transport.empty());
  const TestSupport::TestFolder folderFolder("playlists");
  const std::string folder = folderFolder.Path();
  // The playlists name a real movie file, so a refusal cannot come from a missing target; the HLS
  // text names it by full path and the concat text by a name relative to its folder.
  const std::string other = folder + "other.ts";
  TestSupport::WriteBytes(other, TestSupport::ReadBytes(transport));
  const std::pair<const char*, std::string> playlists[] = {
      {"hls.dat", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n" + other + "\n#EXT-X-ENDLIST\n"},
      {"concat.dat", "ffconcat version 1.0\nfile 'other.ts'\n"},
  };
  for (const auto& [name, text] : playlists) {
    TestSupport::WriteBytes(folder + name, text);
    Platform::MovieDecoder decoder;
    EXPECT_FALSE(decoder.AddSourceFilter(folder + name)) << name;
  }
  Platform::MovieDecoder decoder;
  // The movie the playlists point to opens when named directly, so the refusals come from the
  // playlist form alone.
  EXPECT_TRUE(decoder.AddSourceFilter(transport));
}

TEST(MovieDecoderSourceTest, ARendererThatRefusesTheVideoGetsNothingAndNoEndOfStream) {
  class Refusing : public CountingRenderer {
  public:
    MediaResult CheckMediaType(const Platform::MediaType*) override { return MediaResult::Fail; }
  };
  Platform::MovieDecoder decoder;
  auto renderer = std::make_shared<Refusing>();
  decoder.AddRenderer(renderer);
  ASSERT_TRUE(decoder.AddSourceFilter(GeneratedMovie("pattern")));
  decoder.Render();
  EXPECT_FALSE(decoder.HasVideo());
  decoder.Run();
  EXPECT_TRUE(WaitUntil([&] { return decoder.IsComplete(); }));
  EXPECT_EQ(renderer->pictures, 0);
  EXPECT_FALSE(renderer->IsEndOfStream());
}

// A file opened ahead on another thread is what the next decoder of that path plays, read
// once: gone from the disk by then, it still plays, and a later decoder finds nothing held.
// A decoder of another path drops what was opened ahead, so nothing stale is taken later.
TEST(MovieDecoderSourceTest, AFileOpenedAheadIsTakenOnceByTheNextDecoderOfItsPath) {
  const TestSupport::TestFolder folder("opened-ahead");
  const std::string ahead = folder.Path() + "ahead.dat";
  const std::string other = GeneratedMovie("tone");
  TestSupport::WriteBytes(ahead, TestSupport::ReadBytes(GeneratedMovie("pattern")));
  double fullLength = 0;
  {
    Platform::MovieDecoder fresh;
    ASSERT_TRUE(fresh.AddSourceFilter(ahead));
    // The stop time read straight from the file is the reference for the copy opened ahead.
    fullLength = fresh.get_StopTime();
  }

  std::thread([&] { Platform::MovieDecoder::OpenAhead(ahead); }).join();
  // The file is deleted before any decoder asks for it, so only the copy held from OpenAhead can
  // play.
  std::filesystem::remove(ahead);
  {
    Platform::MovieDecoder decoder;
    auto renderer = std::make_shared<CountingRenderer>();
    decoder.AddRenderer(renderer);
    ASSERT_TRUE(decoder.AddSourceFilter(ahead));
    EXPECT_DOUBLE_EQ(decoder.get_StopTime(), fullLength);
    decoder.Render();
    decoder.Run();
    EXPECT_TRUE(WaitUntil([&] { return renderer->pictures > 0; }));
    EXPECT_GT(renderer->width, 0);
  }
  Platform::MovieDecoder later;
  // The held copy was taken by the decoder above and the file is gone, so nothing remains to open.
  EXPECT_FALSE(later.AddSourceFilter(ahead));

  TestSupport::WriteBytes(ahead, TestSupport::ReadBytes(GeneratedMovie("pattern")));
  std::thread([&] { Platform::MovieDecoder::OpenAhead(ahead); }).join();
  std::filesystem::remove(ahead);
  Platform::MovieDecoder another;
  // Opening a different path drops the copy held for ahead.
  EXPECT_TRUE(another.AddSourceFilter(other));
  Platform::MovieDecoder afterIt;
  EXPECT_FALSE(afterIt.AddSourceFilter(ahead));

  // The path no longer exists, so OpenAhead holds nothing and the next decoder fails.
  std::thread([&] { Platform::MovieDecoder::OpenAhead(ahead); }).join();
  Platform::MovieDecoder missing;
  EXPECT_FALSE(missing.AddSourceFilter(ahead));
}
