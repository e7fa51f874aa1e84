#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/SoundBuffer.h"

namespace Platform {

// The sound output: a mixer of secondary buffers feeding one 44.1 kHz stereo 16-bit
// SDL audio device. Without an audio device it stays silent and moves the buffers on
// by the engine clock, so that play cursors and ends behave as if they were heard.
class SoundDevice {
public:
  static constexpr std::uint32_t kOutputRate = 44100;
  static constexpr std::uint32_t kOutputChannels = 2;
  // Size limits of one buffer, in bytes, and of its rate.
  static constexpr std::uint32_t kMinBufferBytes = 4;
  static constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;
  static constexpr std::uint32_t kMinRate = 100;
  static constexpr std::uint32_t kMaxRate = 200000;

  // The default output device, or a silent one when SDL cannot open any (said in one line
  // on standard error) or while a SilentSoundOutput lives.
  static std::unique_ptr<SoundDevice> Create();
  // Opens the default output device as Create does, on any thread, for the next Create,
  // which takes it (once) instead of opening one: start-up opens the device while the
  // window and the graphics device are made. A failure is said here.
  static void StartAhead();
  static std::unique_ptr<SoundDevice> CreateSilent();
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // A zero-filled stopped buffer at volume 0, or null for a format other than 16-bit PCM
  // of 1 to 8 channels at kMinRate..kMaxRate or a size outside the limits or not a
  // whole number of frames.
  std::unique_ptr<SoundBuffer> CreateSoundBuffer(const WaveFormat& format, std::uint32_t bytes);

  // Fills `frames` interleaved stereo frames with the mix of the playing buffers and
  // moves them on; the audio thread calls it, and tests may call it on a silent device.
  void Mix(std::int16_t* out, std::uint32_t frames);
  bool HasOutput() const { return output != 0; }

private:
  friend class SoundBuffer;
  SoundDevice() = default;
  // The default output device, or a silent one (said).
  static std::unique_ptr<SoundDevice> Open();
  // False, with SDL's reason, when no output device opens.
  bool OpenOutput(std::string& reason);
  static void AudioCallback(void* device, std::uint8_t* stream, int length);
  // Under `mutex`: without output, moves the playing buffers on by the engine time
  // passed since the last call.
  void FollowClock();
  void Remove(SoundBuffer* buffer);

  std::mutex mutex;
  std::vector<SoundBuffer*> buffers;
  std::vector<double> mixBlock;
  std::uint32_t output = 0;  // SDL audio device id, 0 when silent
  bool audioSubsystem = false;
  std::uint32_t lastClock = 0;
  std::uint64_t clockRemainder = 0;  // output frames × 1000 not yet moved on
};

// While one lives, the engine's sound device is a silent one that plays by the engine
// clock: a headless run stepping the clock hears its sounds end at the clock's time,
// however long the real time between its frames.
class SilentSoundOutput {
public:
  SilentSoundOutput();
  ~SilentSoundOutput();
  SilentSoundOutput(const SilentSoundOutput&) = delete;
  SilentSoundOutput& operator=(const SilentSoundOutput&) = delete;
};

}  // namespace Platform
