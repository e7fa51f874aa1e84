#include "platform/sound/SoundDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "platform/system/Clock.h"
#include "platform/system/LogOutput.h"
#include "platform/system/StartupTrace.h"

namespace Platform {
namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library under SDL's driver writes each failure of its own (no card, no default
// device) to standard error, some eight lines at every start on a machine without sound.
// When the library is loaded, its messages are dropped: the device's failure is reported
// once, by us. Nothing is loaded or linked for this.
void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
  dlclose(alsa);
}

// The one device started ahead, until the next Create takes it.
struct StartedAhead {
  std::mutex mutex;
  std::unique_ptr<SoundDevice> device;
};

StartedAhead& DeviceStartedAhead() {
  static StartedAhead started;
  return started;
}

// How many SilentSoundOutput scopes live; start-up reads it on its worker.
std::atomic<int> silentScopes{0};

}  // namespace

SilentSoundOutput::SilentSoundOutput() { ++silentScopes; }

SilentSoundOutput::~SilentSoundOutput() { --silentScopes; }

void SoundDevice::StartAhead() {
  std::unique_ptr<SoundDevice> device = silentScopes > 0 ? CreateSilent() : Open();
  MarkStartupStep("sound-device");
  StartedAhead& started = DeviceStartedAhead();
  std::lock_guard<std::mutex> guard(started.mutex);
  started.device = std::move(device);
}

std::unique_ptr<SoundDevice> SoundDevice::Create() {
  std::unique_ptr<SoundDevice> device;
  {
    StartedAhead& started = DeviceStartedAhead();
    std::lock_guard<std::mutex> guard(started.mutex);
    device = std::move(started.device);
  }
  // A device started before the silent scope began is not heard either.
  if (silentScopes > 0 && (!device || device->HasOutput())) return CreateSilent();
  return device ? std::move(device) : Open();
}

std::unique_ptr<SoundDevice> SoundDevice::Open() {
  std::unique_ptr<SoundDevice> device = CreateSilent();
  std::string reason;
  if (!device->OpenOutput(reason)) Log("The game runs without sound: " + reason);
  return device;
}

std::unique_ptr<SoundDevice> SoundDevice::CreateSilent() {
  std::unique_ptr<SoundDevice> device(new SoundDevice());
  device->lastClock = TimeGetTime();
  return device;
}

SoundDevice::~SoundDevice() {
  if (output != 0) SDL_CloseAudioDevice(output);
  if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL may have the ALSA library linked or load it as its driver starts: quietened before
// and after.
bool SoundDevice::OpenOutput(std::string& reason) {
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  SilenceAlsa();
  audioSubsystem = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kOutputRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kOutputChannels;
  wanted.samples = 1024;
  wanted.callback = AudioCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // SDL converts to whatever the hardware wants; the mixer always sees this format.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (id == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem = false;
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(mutex);
    output = id;
  }
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SoundDevice::AudioCallback(void* device, std::uint8_t* stream, int length) {
  static_cast<SoundDevice*>(device)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                         static_cast<std::uint32_t>(length) / (kOutputChannels * 2));
}

std::unique_ptr<SoundBuffer> SoundDevice::CreateSoundBuffer(const WaveFormat& format, std::uint32_t bytes) {
  const bool pcm16 = format.formatTag == kFormatPcm && format.bitsPerSample == 16;
  const bool layout = format.channels >= 1 && format.channels <= 8 && format.blockAlign == format.channels * 2 &&
                      format.samplesPerSec >= kMinRate && format.samplesPerSec <= kMaxRate &&
                      format.avgBytesPerSec == format.blockAlign * format.samplesPerSec;
  if (!pcm16 || !layout) return nullptr;
  if (bytes < kMinBufferBytes || bytes > kMaxBufferBytes || bytes % format.blockAlign != 0) return nullptr;
  std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(*this, format, bytes));
  std::lock_guard<std::mutex> guard(mutex);
  FollowClock();
  buffers.push_back(buffer.get());
  return buffer;
}

void SoundDevice::Remove(SoundBuffer* buffer) {
  std::lock_guard<std::mutex> guard(mutex);
  buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
}

void SoundDevice::Mix(std::int16_t* out, std::uint32_t frames) {
  std::lock_guard<std::mutex> guard(mutex);
  mixBlock.assign(static_cast<std::size_t>(frames) * kOutputChannels, 0.0);
  for (SoundBuffer* buffer : buffers) buffer->Render(mixBlock.data(), frames);
  for (std::size_t i = 0; i < mixBlock.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(mixBlock[i]), -32768L, 32767L));
}

void SoundDevice::FollowClock() {
  if (output != 0) return;
  const std::uint32_t now = TimeGetTime();
  clockRemainder += static_cast<std::uint64_t>(now - lastClock) * kOutputRate;
  lastClock = now;
  const std::uint64_t frames = clockRemainder / 1000;
  clockRemainder %= 1000;
  if (frames == 0) return;
  for (SoundBuffer* buffer : buffers) buffer->Advance(frames);
}

}  // namespace Platform
