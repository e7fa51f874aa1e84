#pragma once
#include <cstddef>
#include <cstdint>

namespace Platform {

// Where a movie's sound goes: a stream of interleaved signed 16-bit samples played at
// a volume in hundredths of a decibel (0 full, -10000 silent). `Open`, `SetVolume`,
// `Play` and `Stop` come from the thread that controls the movie; `Write` and `Flush`
// from the movie's streaming thread, so an implementation guards its own buffer.
class IAudioSink {
public:
  virtual ~IAudioSink() = default;

  // Called once before anything else; false refuses the format and the movie plays
  // without sound.
  virtual bool Open(int sampleRate, int channels) = 0;
  virtual void SetVolume(long volume) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // `frames` sample frames of `channels` samples each.
  virtual void Write(const std::int16_t* samples, std::size_t frames) = 0;
  // Drops what was written but not yet played (the position was set).
  virtual void Flush() = 0;
};

}  // namespace Platform
