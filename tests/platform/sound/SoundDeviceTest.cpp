#include "platform/sound/SoundDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/window/Session.h"
#include "support/ScopedVariable.h"

namespace {

using Platform::SoundBuffer;
using Platform::SoundDevice;
using Platform::WaveFormat;

// As start-up does, on a worker of its own.
void StartAheadOnAWorker() {
  std::thread([] {
    SoundDevice::StartAhead();
    Platform::Session::EndThread();
  }).join();
}

WaveFormat Pcm16(std::uint16_t channels, std::uint32_t rate) {
  WaveFormat format;
  format.formatTag = Platform::kFormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = 16;
  format.blockAlign = static_cast<std::uint16_t>(channels * 2);
  format.avgBytesPerSec = format.blockAlign * rate;
  format.cbSize = 18;
  return format;
}

// A buffer holding exactly these interleaved samples.
std::unique_ptr<SoundBuffer> BufferWith(SoundDevice& device, std::uint16_t channels, std::uint32_t rate,
                                        const std::vector<std::int16_t>& samples) {
  auto buffer = device.CreateSoundBuffer(Pcm16(channels, rate), static_cast<std::uint32_t>(samples.size() * 2));
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  EXPECT_TRUE(buffer->Lock(0, buffer->GetSize(), &first, &firstBytes, &second, &secondBytes));
  std::memcpy(first, samples.data(), firstBytes);
  buffer->Unlock();
  return buffer;
}

std::vector<std::int16_t> Mix(SoundDevice& device, std::uint32_t frames) {
  std::vector<std::int16_t> out(frames * 2, 12345);
  device.Mix(out.data(), frames);
  return out;
}

// A buffer cut to what was decoded ends there; a cursor already past the cut moves on as
// it would at the end.
TEST(SoundDevice, ATruncatedBufferEndsWhereItWasCut) {
  Platform::FakeClock frozen;
  auto device = SoundDevice::CreateSilent();
  for (bool looping : {false, true}) {
    auto buffer = BufferWith(*device, 1, 44100, std::vector<std::int16_t>(1000, 7));
    ASSERT_TRUE(buffer->SetCurrentPosition(1500));
    buffer->Play(looping);
    buffer->Truncate(1001);
    EXPECT_EQ(buffer->GetSize(), 1000u);
    EXPECT_FALSE(buffer->SetCurrentPosition(1000));
    EXPECT_EQ(buffer->GetStatus() != 0, looping);
    EXPECT_EQ(buffer->GetCurrentPosition(), looping ? 500u : 0u);
    buffer->Truncate(5000);
    EXPECT_EQ(buffer->GetSize(), 1000u) << "a buffer never grows";
    buffer->Truncate(0);
    EXPECT_EQ(buffer->GetSize(), 2u) << "one frame stays";
  }
}

TEST(SoundDevice, MixAppliesTheVolumeInHundredthsOfADecibel) {
  Platform::FakeClock frozen;  // mixed by hand: the clock must not also advance the buffers
  struct Case {
    std::int32_t volume;
    std::int16_t left, right;
  } cases[] = {
      {0, 10000, -20000},
      {-600, 5012, -10024},  // 10^(-6/20) = 0.501187
      {-2000, 1000, -2000},  // exactly a tenth
      {-10000, 0, 0},        // silence
  };
  for (const Case& c : cases) {
    auto device = SoundDevice::CreateSilent();
    auto buffer = BufferWith(*device, 2, 44100, {10000, -20000, 10000, -20000});
    ASSERT_TRUE(buffer->SetVolume(c.volume));
    buffer->Play(false);
    auto out = Mix(*device, 1);
    EXPECT_EQ(out[0], c.left) << c.volume;
    EXPECT_EQ(out[1], c.right) << c.volume;
  }
}

TEST(SoundDevice, MixSumsBuffersAndClampsTheSum) {
  Platform::FakeClock frozen;  // mixed by hand: the clock must not also advance the buffers
  auto device = SoundDevice::CreateSilent();
  auto a = BufferWith(*device, 2, 44100, {30000, -30000, 100, 200});
  auto b = BufferWith(*device, 1, 44100, {10000, 300});
  a->Play(false);
  b->Play(false);
  auto out = Mix(*device, 3);
  EXPECT_EQ(out, (std::vector<std::int16_t>{32767, -20000, 400, 500, 0, 0}));
}

TEST(SoundDevice, OneShotBufferEndsAndRewindsWhileALoopWraps) {
  Platform::FakeClock frozen;  // mixed by hand: the clock must not also advance the buffers
  auto device = SoundDevice::CreateSilent();
  auto once = BufferWith(*device, 1, 44100, {1, 2, 3});
  once->Play(false);
  EXPECT_EQ(Mix(*device, 5), (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 0, 0, 0, 0}));
  EXPECT_EQ(once->GetStatus(), 0u);
  EXPECT_EQ(once->GetCurrentPosition(), 0u);

  auto loop = BufferWith(*device, 1, 44100, {1, 2, 3});
  loop->Play(true);
  EXPECT_EQ(loop->GetStatus(), Platform::kStatusPlaying | Platform::kStatusLooping);
  EXPECT_EQ(Mix(*device, 5), (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2}));
  EXPECT_EQ(loop->GetCurrentPosition(), 4u);  // frame 2 of mono 16-bit
}

TEST(SoundDevice, LowerRatesAreInterpolatedToTheOutputRate) {
  Platform::FakeClock frozen;  // mixed by hand: the clock must not also advance the buffers
  auto device = SoundDevice::CreateSilent();
  auto buffer = BufferWith(*device, 1, 22050, {0, 1000});
  buffer->Play(false);
  EXPECT_EQ(Mix(*device, 5), (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 1000, 1000, 0, 0}));
}

TEST(SoundDevice, VolumeOutsideTheRangeIsRefusedAndTheOldOneKept) {
  auto device = SoundDevice::CreateSilent();
  auto buffer = BufferWith(*device, 1, 44100, {0, 0});
  ASSERT_TRUE(buffer->SetVolume(-1234));
  EXPECT_FALSE(buffer->SetVolume(1));
  EXPECT_FALSE(buffer->SetVolume(-10001));
  EXPECT_EQ(buffer->GetVolume(), -1234);
  EXPECT_TRUE(buffer->SetVolume(-10000));
  EXPECT_TRUE(buffer->SetVolume(0));
}

TEST(SoundDevice, SilentBuffersFollowTheEngineClock) {
  Platform::FakeClock clock(5000);
  auto device = SoundDevice::CreateSilent();
  // One second of 44.1 kHz stereo.
  auto once = device->CreateSoundBuffer(Pcm16(2, 44100), 176400);
  auto loop = device->CreateSoundBuffer(Pcm16(1, 22050), 44100);
  once->Play(false);
  loop->Play(true);
  clock.Advance(500);
  EXPECT_EQ(once->GetCurrentPosition(), 22050u * 4);
  clock.Advance(1);  // 44.1 frames: the tenth of a frame is kept for later
  EXPECT_EQ(once->GetCurrentPosition(), 22094u * 4);
  clock.Advance(9);
  EXPECT_EQ(once->GetCurrentPosition(), 22491u * 4);
  clock.Advance(490);
  EXPECT_EQ(once->GetStatus(), 0u);
  EXPECT_EQ(once->GetCurrentPosition(), 0u);
  EXPECT_NE(loop->GetStatus(), 0u);
  EXPECT_EQ(loop->GetCurrentPosition(), 0u);
  clock.Advance(250);
  EXPECT_EQ(loop->GetCurrentPosition(), 5512u * 2);
  loop->Stop();
  clock.Advance(250);
  EXPECT_EQ(loop->GetCurrentPosition(), 5512u * 2);
}

TEST(SoundDevice, StreamingBuffersGoSilentOncePlayedAtAnyRate) {
  Platform::FakeClock frozen;  // mixed by hand: the clock must not also advance the buffers
  struct Case {
    std::uint16_t channels;
    std::uint32_t rate;
  } cases[] = {{1, 44100}, {2, 22050}, {2, 48000}, {1, 11025}};
  for (const Case& c : cases) {
    auto device = SoundDevice::CreateSilent();
    auto buffer = BufferWith(*device, c.channels, c.rate, std::vector<std::int16_t>(c.channels * 100u, 1000));
    buffer->SetStreaming(true);
    buffer->Play(true);
    // One lap is heard, its last frame fading towards the silenced first one; the next
    // two laps are silent.
    const std::uint32_t lap = 100 * SoundDevice::kOutputRate / c.rate;
    const std::uint32_t fade = SoundDevice::kOutputRate / c.rate + 1;
    const auto out = Mix(*device, lap * 3);
    std::size_t audible = 0;
    for (std::int16_t sample : out) audible += sample != 0;
    EXPECT_NEAR(static_cast<double>(audible), lap * 2.0, 2.0 * fade) << c.rate;
    for (std::size_t i = 0; i < 2 * (lap - fade); ++i) ASSERT_EQ(out[i], 1000) << c.rate << " " << i;
  }
}

TEST(SoundDevice, SilentStreamingBufferIsConsumedByTheClockButAOneShotKeepsWhatItDidNotPlay) {
  Platform::FakeClock clock(5000);
  auto device = SoundDevice::CreateSilent();
  // A tenth of a second each at 44.1 kHz mono.
  auto loop = BufferWith(*device, 1, 44100, std::vector<std::int16_t>(4410, 1000));
  auto once = BufferWith(*device, 1, 44100, std::vector<std::int16_t>(4410, 1000));
  loop->SetStreaming(true);
  once->SetStreaming(true);
  loop->Play(true);
  once->SetCurrentPosition(2 * 4000);
  once->Play(false);
  clock.Advance(1000);
  EXPECT_NE(loop->GetStatus(), 0u);
  EXPECT_EQ(once->GetStatus(), 0u);
  // The loop is silent everywhere; the one-shot, played again, kept its first 4000 frames.
  once->Play(false);
  const auto out = Mix(*device, 4410);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i < 2 * 4000 ? 1000 : 0) << i;
}

TEST(SoundDevice, LockGivesTwoRegionsAcrossTheEnd) {
  auto device = SoundDevice::CreateSilent();
  auto buffer = device->CreateSoundBuffer(Pcm16(2, 44100), 64);
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  ASSERT_TRUE(buffer->Lock(48, 32, &first, &firstBytes, &second, &secondBytes));
  EXPECT_EQ(firstBytes, 16u);
  EXPECT_EQ(secondBytes, 16u);
  EXPECT_EQ(static_cast<std::uint8_t*>(first) - static_cast<std::uint8_t*>(second), 48);
  buffer->Unlock();
  EXPECT_FALSE(buffer->Lock(64, 4, &first, &firstBytes, &second, &secondBytes));
  EXPECT_FALSE(buffer->Lock(0, 65, &first, &firstBytes, &second, &secondBytes));
  EXPECT_FALSE(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes));
  EXPECT_FALSE(buffer->SetCurrentPosition(64));
  EXPECT_TRUE(buffer->SetCurrentPosition(60));
  EXPECT_EQ(buffer->GetCurrentPosition(), 60u);
}

TEST(SoundDevice, BuffersOfUnsupportedFormatsOrSizesAreRefused) {
  auto device = SoundDevice::CreateSilent();
  WaveFormat eightBit = Pcm16(1, 44100);
  eightBit.bitsPerSample = 8;
  WaveFormat notPcm = Pcm16(1, 44100);
  notPcm.formatTag = 3;
  struct Case {
    WaveFormat format;
    std::uint32_t bytes;
  } refused[] = {
      {eightBit, 100},         {notPcm, 100},          {Pcm16(0, 44100), 100},
      {Pcm16(9, 44100), 180},  {Pcm16(1, 99), 100},   {Pcm16(1, 200001), 100},
      {Pcm16(2, 44100), 0},    {Pcm16(2, 44100), 6},  {Pcm16(1, 44100), 0x10000000},
  };
  for (const Case& c : refused) EXPECT_EQ(device->CreateSoundBuffer(c.format, c.bytes), nullptr) << c.bytes;
  EXPECT_NE(device->CreateSoundBuffer(Pcm16(8, 100), 16), nullptr);
}

// Said by a test that needs a device that cannot be opened, on a machine where it opens.
constexpr const char* kCardAnswered =
    "a sound card answered although ALSA was asked for one that does not exist, so this machine cannot show a "
    "start without sound";

}  // namespace

// Without a sound card (here ALSA asked for a card no machine has) the sound library's own
// complaints stay off the terminal: one line of ours says that the game runs without sound.
TEST(SoundDevice, WithoutASoundCardOneLineSaysSoAndNothingElse) {
  const TestSupport::ScopedVariable driver("SDL_AUDIODRIVER", "alsa"), card("ALSA_CARD", "no_such_card");
  testing::internal::CaptureStderr();
  std::unique_ptr<SoundDevice> device = SoundDevice::Create();
  const std::string said = testing::internal::GetCapturedStderr();
  if (device->HasOutput()) GTEST_SKIP() << kCardAnswered;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("runs without sound"), std::string::npos) << said;
}

// Start-up opens the device on a worker: the next Create takes that device, once, and says
// nothing more; the one after opens a device of its own. The device opened ahead is told
// apart by a driver that fails then and one that works afterwards.
TEST(SoundDevice, ADeviceStartedAheadOnAnotherThreadIsTakenOnceByTheNextCreate) {
  std::string saidAhead;
  {
    const TestSupport::ScopedVariable driver("SDL_AUDIODRIVER", "alsa"), card("ALSA_CARD", "no_such_card");
    testing::internal::CaptureStderr();
    StartAheadOnAWorker();
    saidAhead = testing::internal::GetCapturedStderr();
  }
  const TestSupport::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
  testing::internal::CaptureStderr();
  std::unique_ptr<SoundDevice> taken = SoundDevice::Create();
  const std::string saidAtTaking = testing::internal::GetCapturedStderr();
  if (taken->HasOutput()) GTEST_SKIP() << kCardAnswered;
  EXPECT_NE(saidAhead.find("runs without sound"), std::string::npos) << saidAhead;
  EXPECT_EQ(saidAtTaking, "");
  taken.reset();
  EXPECT_TRUE(SoundDevice::Create()->HasOutput());
}

// A headless run hears nothing and its sounds end by the engine clock, whichever way the
// device is opened (a device started before the scope included); once the scope is gone
// the real output comes back.
TEST(SoundDevice, WhileASilentOutputLivesTheDeviceFollowsTheEngineClock) {
  const TestSupport::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
  {
    StartAheadOnAWorker();
    Platform::FakeClock clock(5000);
    const Platform::SilentSoundOutput silent;
    for (const char* opened : {"started before", "started within", "created within"}) {
      if (opened == std::string("started within")) StartAheadOnAWorker();
      std::unique_ptr<SoundDevice> device = SoundDevice::Create();
      EXPECT_FALSE(device->HasOutput()) << opened;
      // A tenth of a second at 44.1 kHz mono: playing until the clock has moved it on.
      auto buffer = BufferWith(*device, 1, 44100, std::vector<std::int16_t>(4410, 1000));
      buffer->Play(false);
      clock.Advance(99);
      EXPECT_NE(buffer->GetStatus(), 0u) << opened;
      clock.Advance(1);
      EXPECT_EQ(buffer->GetStatus(), 0u) << opened;
    }
  }
  EXPECT_TRUE(SoundDevice::Create()->HasOutput());
}
