/*
 * Tests a sink that streams mono 16-bit samples into a ring on a silent sound device, pulling
 * stereo output through the device's Mix. The fixture opens the sink at the device's own rate with
 * one channel, so each written sample is one ring frame and is mixed onto both channels. Heard
 * trims leading silence so the tests need not know where playback starts relative to the cursor.
 * Audible counts nonzero samples, so a count equal to a tone's length means the tone's samples
 * were each heard once.
 */
#include "platform/sound/StreamingSoundSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/sound/SoundDevice.h"

namespace {

using Platform::SoundDevice;
using Platform::StreamingSoundSink;

constexpr std::uint32_t kRate = 44100;  // the device's own rate: one ring frame per output frame

// A 1 kHz mono sine of `frames` frames peaking at `peak`, never exactly zero.
std::vector<std::int16_t> Tone(std::size_t frames, double peak = 4096) {
  std::vector<std::int16_t> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(peak * std::sin(2 * M_PI * 1000 * (i + 0.37) / kRate)));
  return samples;
}

// A mono sink on a silent device whose clock stands still: only Mix moves the cursor.
class StreamingSoundSinkTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(sink.Open(kRate, 1)); }

  void Write(const std::vector<std::int16_t>& samples) { sink.Write(samples.data(), samples.size()); }

  // The left channel of `frames` mixed frames; the right must be the same (mono).
  std::vector<std::int16_t> Mix(std::uint32_t frames) {
    // Output is interleaved stereo: frame i's left sample sits at index 2i and its right at 2i+1.
    std::vector<std::int16_t> out(frames * 2);
    device->Mix(out.data(), frames);
    std::vector<std::int16_t> left(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
      left[i] = out[i * 2];
      EXPECT_EQ(out[i * 2 + 1], out[i * 2]) << i;
    }
    return left;
  }

  Platform::FakeClock clock{1000};
  std::unique_ptr<SoundDevice> device = SoundDevice::CreateSilent();
  StreamingSoundSink sink{*device};
};

// The samples from the first one heard on, or nothing when all are silent.
std::vector<std::int16_t> Heard(const std::vector<std::int16_t>& mixed) {
  std::size_t first = 0;
  while (first < mixed.size() && mixed[first] == 0) ++first;
  // When every sample is zero, first reaches mixed.size() and the result is empty.
  return {mixed.begin() + static_cast<std::ptrdiff_t>(first), mixed.end()};
}

std::size_t Audible(const std::vector<std::int16_t>& mixed) {
  std::size_t count = 0;
  for (std::int16_t sample : mixed) count += sample != 0;
  return count;
}

}  // namespace

TEST_F(StreamingSoundSinkTest, ToneIsMixedAtTheVolumeSoonAfterTheCursorThenSilence) {
  struct Case {
    long volume;
    double gain;
  } cases[] = {{0, 1.0}, {-1200, 0.251189}, {-600, 0.501187}};
  const std::vector<std::int16_t> tone = Tone(kRate / 10);
  for (const Case& c : cases) {
    // Flushing first keeps the previous case's tone out of this case's mix.
    sink.Flush();
    sink.SetVolume(c.volume);
    sink.Play();
    Write(tone);
    const std::vector<std::int16_t> mixed = Mix(kRate / 2);
    const std::vector<std::int16_t> heard = Heard(mixed);
    // Starts within a tenth of a second of the cursor.
    ASSERT_GE(heard.size(), mixed.size() - kRate / 10) << c.volume;
    ASSERT_GE(heard.size(), tone.size()) << c.volume;
    // The 1.0 tolerance absorbs rounding of the scaled sample back to an integer.
    for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(heard[i], tone[i] * c.gain, 1.0) << c.volume << " " << i;
    EXPECT_EQ(Audible({heard.begin() + static_cast<std::ptrdiff_t>(tone.size()), heard.end()}), 0u) << c.volume;
  }
}

TEST_F(StreamingSoundSinkTest, AtMinus10000NothingIsHeard) {
  sink.SetVolume(-10000);
  sink.Play();
  Write(Tone(kRate / 10));
  EXPECT_EQ(Audible(Mix(kRate / 2)), 0u);
}

TEST_F(StreamingSoundSinkTest, RunningDryGivesSilenceAndTheNextWriteIsHeardAgain) {
  const std::vector<std::int16_t> tone = Tone(kRate / 10);
  sink.Play();
  Write(tone);
  // Three laps of the one-second ring after a tenth of a second of sound.
  EXPECT_EQ(Audible(Mix(kRate * 3)), tone.size());
  Write(tone);
  const std::vector<std::int16_t> heard = Heard(Mix(kRate / 2));
  ASSERT_GE(heard.size(), tone.size());
  EXPECT_EQ(std::vector<std::int16_t>(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(tone.size())), tone);
  EXPECT_EQ(Audible(heard), tone.size());
}

TEST_F(StreamingSoundSinkTest, WritesFollowEachOtherWithoutAGap) {
  const std::vector<std::int16_t> tone = Tone(kRate / 5);
  const std::size_t half = tone.size() / 2;
  sink.Play();
  sink.Write(tone.data(), half);
  // Only 2205 of the first half's 4410 frames are mixed before the second half is written, so a
  // gap or overlap at the seam would break the comparison below.
  std::vector<std::int16_t> mixed = Mix(kRate / 20);
  sink.Write(tone.data() + half, tone.size() - half);
  const std::vector<std::int16_t> rest = Mix(kRate);
  mixed.insert(mixed.end(), rest.begin(), rest.end());
  std::vector<std::int16_t> heard = Heard(mixed);
  // Truncates trailing silence; if fewer samples were heard, the zero padding makes the comparison
  // fail.
  heard.resize(tone.size());
  EXPECT_EQ(heard, tone);
}

TEST_F(StreamingSoundSinkTest, SilentDeviceConsumesTheRingAsTheEngineClockRuns) {
  sink.Play();
  Write(Tone(kRate / 10));
  // Two and a half seconds pass unheard: the ring has been played through, and only
  // what comes after is heard, once.
  clock.Advance(2500);
  // The lower peak of 1000 tells this tone apart from the first one.
  const std::vector<std::int16_t> later = Tone(kRate / 10, 1000);
  Write(later);
  const std::vector<std::int16_t> heard = Heard(Mix(kRate * 2));
  ASSERT_GE(heard.size(), later.size());
  EXPECT_EQ(std::vector<std::int16_t>(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(later.size())), later);
  EXPECT_EQ(Audible(heard), later.size());
}

TEST_F(StreamingSoundSinkTest, StopSilencesAndPlayGoesOnWhereItStopped) {
  const std::vector<std::int16_t> tone = Tone(kRate / 5);
  sink.Play();
  Write(tone);
  std::vector<std::int16_t> mixed = Mix(kRate / 10);
  sink.Stop();
  // A full second of mixing while stopped must give no sound and must not consume the ring, since
  // the rest of the tone is checked after Play.
  EXPECT_EQ(Audible(Mix(kRate)), 0u);
  sink.Play();
  const std::vector<std::int16_t> rest = Mix(kRate);
  mixed.insert(mixed.end(), rest.begin(), rest.end());
  std::vector<std::int16_t> heard = Heard(mixed);
  EXPECT_EQ(Audible(heard), tone.size());
  heard.resize(tone.size());
  EXPECT_EQ(heard, tone);
}

TEST_F(StreamingSoundSinkTest, FlushDropsWhatWasNotPlayed) {
  sink.Play();
  Write(Tone(kRate / 5));
  EXPECT_GT(Audible(Mix(kRate / 10)), 0u);
  sink.Flush();
  EXPECT_EQ(Audible(Mix(kRate)), 0u);
}

TEST_F(StreamingSoundSinkTest, WritingMoreThanTheRingHoldsKeepsTheFirstPartAndDropsTheRest) {
  // Two seconds of samples, written before Play, offered to the one-second ring.
  const std::vector<std::int16_t> tone = Tone(kRate * 2);
  Write(tone);
  sink.Play();
  const std::vector<std::int16_t> mixed = Mix(kRate * 3);
  const std::vector<std::int16_t> heard = Heard(mixed);
  const std::size_t audible = Audible(heard);
  // Between 39690 and 44100 samples audible: nearly, but not quite, a full ring of the tone is
  // kept.
  EXPECT_LT(audible, kRate);
  EXPECT_GT(audible, kRate * 9 / 10);
  for (std::size_t i = 0; i < audible; ++i) ASSERT_EQ(heard[i], tone[i]) << i;
}

TEST(StreamingSoundSink, FormatsTheDeviceCannotPlayAreRefusedAndTheSinkStaysInert) {
  // Channel counts 0, 9 and -1 and rates 50, 300000 and -44100 must each be refused.
  const std::pair<int, int> formats[] = {{44100, 0}, {44100, 9}, {44100, -1}, {50, 2}, {300000, 2}, {-44100, 1}};
  Platform::FakeClock clock;
  auto device = SoundDevice::CreateSilent();
  for (const auto& [rate, channels] : formats) {
    StreamingSoundSink sink(*device);
    EXPECT_FALSE(sink.Open(rate, channels)) << rate << " " << channels;
    const std::int16_t samples[2] = {1000, 1000};
    sink.SetVolume(0);
    sink.Play();
    sink.Write(samples, 1);
    sink.Flush();
    sink.Stop();
  }
  // Filled with 1 so that samples Mix leaves unwritten show as nonzero; 32 frames fill all 64
  // samples.
  std::vector<std::int16_t> out(64, 1);
  device->Mix(out.data(), 32);
  EXPECT_EQ(out, std::vector<std::int16_t>(64, 0));
}
