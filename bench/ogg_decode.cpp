// Time to decode a 3-minute 44.1 kHz stereo Ogg Vorbis track into its buffer: Open (the
// first second) and the decode thread (the rest). The track is encoded once with oggenc; a
// short run decodes two seconds once.
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchmarkMain.h"
#include "audio/Sound.h"
#include "platform/sound/SoundDevice.h"

extern char** environ;

namespace {

void WriteWav(const std::string& path, int seconds) {
  const std::uint32_t frames = 44100u * seconds;
  const std::uint32_t bytes = frames * 4;
  std::ofstream wav(path, std::ios::binary);
  auto put = [&](std::uint32_t value, int size) { wav.write(reinterpret_cast<const char*>(&value), size); };
  wav.write("RIFF", 4);
  put(36 + bytes, 4);
  wav.write("WAVEfmt ", 8);
  put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(176400, 4), put(4, 2), put(16, 2);
  wav.write("data", 4);
  put(bytes, 4);
  std::uint32_t noise = 1;
  for (std::uint32_t i = 0; i < frames; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double t = i / 44100.0;
    const double music = 6000 * std::sin(2 * 3.14159265 * 220 * t) + 3000 * std::sin(2 * 3.14159265 * 1375 * t);
    const auto left = static_cast<std::int16_t>(music + static_cast<int>(noise >> 20) - 2048);
    const auto right = static_cast<std::int16_t>(music * 0.8 - static_cast<int>(noise >> 21));
    put(static_cast<std::uint16_t>(left), 2), put(static_cast<std::uint16_t>(right), 2);
  }
}

bool Encode(const std::string& wav, const std::string& ogg) {
  const char* args[] = {"oggenc", "-Q", "-q", "4", "-o", ogg.c_str(), wav.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "oggenc", nullptr, nullptr, const_cast<char**>(args), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::string& Track() {
  static const std::string ogg = [] {
    const std::string base = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-bench-3min";
    WriteWav(base + ".wav", FullOrShort(180, 2));
    const bool encoded = Encode(base + ".wav", base + ".ogg");
    std::remove((base + ".wav").c_str());
    return encoded ? base + ".ogg" : std::string();
  }();
  return ogg;
}

void DecodeThreeMinutes(benchmark::State& state) {
  if (Track().empty()) {
    state.SkipWithError("oggenc failed");
    return;
  }
  auto device = Platform::SoundDevice::CreateSilent();
  for (auto _ : state) {
    Audio::Sound sound(Audio::Bgm);
    if (!sound.Open(device.get(), Track(), 0, 0)) {
      state.SkipWithError("open failed");
      return;
    }
    if (sound.decodeThread.joinable()) sound.decodeThread.join();
    benchmark::DoNotOptimize(sound.decodedBytes);
  }
}
BENCHMARK(DecodeThreeMinutes)->Unit(benchmark::kMillisecond)->Iterations(FullOrShort(3, 1));

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
