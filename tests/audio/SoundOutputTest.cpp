// Music, a sound effect and a voice through a real SDL audio device whose output SDL's
// "disk" driver writes to a file.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/SoundFixtures.h"
#include "audio/SoundManager.h"
#include "io/FileManager.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "support/TestFolder.h"
#include "support/Waiting.h"

namespace {

namespace fs = std::filesystem;

// Amplitude of the sine at `frequency` in the left channel of interleaved stereo frames,
// through a Hann window.
double Amplitude(const std::vector<std::int16_t>& stereo, std::size_t from, std::size_t frames, double frequency) {
  const double pi = std::acos(-1.0);
  std::complex<double> sum;
  double weights = 0;
  for (std::size_t n = 0; n < frames; ++n) {
    const double w = 0.5 - 0.5 * std::cos(2 * pi * n / (frames - 1));
    sum += w * stereo[(from + n) * 2] * std::polar(1.0, -2 * pi * frequency * n / 44100.0);
    weights += w;
  }
  return 2 * std::abs(sum) / weights;
}

std::uintmax_t FileSize(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

class SoundOutputTest : public ::testing::Test {
protected:
  SoundOutputTest() {
    output = root / "output.raw";
    const fs::path sound = root / "Resource" / "Sound";
    const std::pair<const char*, const char*> files[] = {{"BGM/music.ogg", "tone440_stereo_2s.ogg"},
                                                         {"SE/effect.ogg", "tone1000_mono22k_2s.ogg"},
                                                         {"Voice/voice.ogg", "tone2500_mono_2s.ogg"}};
    for (const char* folder : {"BGM", "SE", "Voice"}) fs::create_directories(sound / folder);
    for (const auto& [target, fixture] : files) fs::copy_file(SoundFixtures::Path(fixture), sound / target);
    fs::create_directories(root / "exe");
    Platform::OverrideExecutableFolder((root / "exe").string() + "/");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    savedDriver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  }

  ~SoundOutputTest() override {
    setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
    Platform::OverrideExecutableFolder("");
  }

  const TestSupport::TestFolder scratch{"output"};
  const fs::path root = scratch.Path();
  fs::path output;
  std::string savedDriver;
};

TEST_F(SoundOutputTest, MusicEffectAndVoiceAreMixedAtTheirVolumes) {
  constexpr std::size_t kSkip = 4096, kFrames = 16384;
  std::uintmax_t settled = 0;
  {
    Platform::FakeClock clock(1000);
    IO::FileManager files;
    Audio::SoundManager manager;
    manager.Initialize();
    manager.SetVolume(1.0, Audio::Bgm);
    manager.SetVolume(0.61, Audio::Se);
    manager.SetVolume(0.81, Audio::Voice);
    ASSERT_EQ(manager.Load("music", Audio::Bgm), 1);
    ASSERT_EQ(manager.Load("effect", Audio::Se), 1);
    ASSERT_EQ(manager.Load("voice", Audio::Voice), 1);
    manager.Play("music", 0);
    manager.Play("effect", 1);
    manager.Play("voice", 0);
    // The timer runs on the engine clock: six ticks lower the music for the voice.
    clock.Advance(6 * Audio::SoundManager::kTimerPeriod);
    ASSERT_EQ(manager.GetSoundStatus("music")->volume, -1500);
    settled = FileSize(output);
    TestSupport::AwaitState([&] { return FileSize(output) >= settled + (kSkip + kFrames + 4096) * 4; });
    ASSERT_TRUE(manager.GetSoundStatus("voice"));
  }
  std::ifstream file(output, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // Skip a block after the music settled: it may have been mixed before.
  const std::size_t from = settled / 4 + kSkip;
  ASSERT_GE(samples.size() / 2, from + kFrames);
  struct Tone {
    double frequency, amplitude;
  } tones[] = {
      {440, 8000 * std::pow(10.0, -1500 / 2000.0)},  // music at full gain, lowered to half
      {1000, 8000 * std::pow(10.0, -1170 / 2000.0)},  // effect at gain 0.61
      {2500, 8000 * std::pow(10.0, -570 / 2000.0)},   // voice at gain 0.81
  };
  for (const Tone& tone : tones)
    EXPECT_NEAR(Amplitude(samples, from, kFrames, tone.frequency), tone.amplitude, tone.amplitude * 0.03) << tone.frequency;
}

}  // namespace
