// CPU time of the mixer for one second of 44.1 kHz stereo output with 3 music tracks,
// 8 sound effects and 2 voices playing, mixed in blocks of the audio callback's size.

#include <cmath>
#include <cstring>
#include <vector>

#include "BenchmarkMain.h"
#include "platform/sound/SoundDevice.h"

namespace {

std::unique_ptr<Platform::SoundBuffer> Tone(Platform::SoundDevice& device, std::uint16_t channels, std::uint32_t rate,
                                            double seconds) {
  Platform::WaveFormat format;
  format.formatTag = Platform::kFormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = 16;
  format.blockAlign = static_cast<std::uint16_t>(channels * 2);
  format.avgBytesPerSec = format.blockAlign * rate;
  const auto frames = static_cast<std::uint32_t>(rate * seconds);
  auto buffer = device.CreateSoundBuffer(format, frames * format.blockAlign);
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  buffer->Lock(0, buffer->GetSize(), &first, &firstBytes, &second, &secondBytes);
  auto* samples = static_cast<std::int16_t*>(first);
  for (std::uint32_t i = 0; i < frames * channels; ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
  buffer->Unlock();
  buffer->SetVolume(-1170);
  buffer->Play(true);
  return buffer;
}

void MixOneSecond(benchmark::State& state) {
  auto device = Platform::SoundDevice::CreateSilent();
  std::vector<std::unique_ptr<Platform::SoundBuffer>> buffers;
  for (int i = 0; i < 3; ++i) buffers.push_back(Tone(*device, 2, 44100, 10.0));
  for (int i = 0; i < 8; ++i) buffers.push_back(Tone(*device, 1, 22050, 2.0));
  for (int i = 0; i < 2; ++i) buffers.push_back(Tone(*device, 1, 44100, 5.0));
  constexpr std::uint32_t kBlock = 1024;
  std::vector<std::int16_t> out(kBlock * 2);
  for (auto _ : state) {
    for (std::uint32_t done = 0; done < 44100; done += kBlock) device->Mix(out.data(), std::min(kBlock, 44100 - done));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
