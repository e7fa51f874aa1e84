#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/sound/AudioSink.h"
#include "platform/sound/SoundBuffer.h"

namespace Platform {

class SoundDevice;

// A movie's sound on the sound device: one second of looping streaming buffer used as
// a ring, written just ahead of the play cursor. Played frames go silent, so a stall or
// the end of the movie is heard as silence, never as the ring's old contents. The sink
// owns a buffer of the device and must be deleted before it.
class StreamingSoundSink final : public IAudioSink {
public:
  explicit StreamingSoundSink(SoundDevice& device);

  bool Open(int sampleRate, int channels) override;
  void SetVolume(long volume) override;
  void Play() override;
  // Pauses where the cursor stands; what was written and not played waits for Play.
  void Stop() override;
  void Write(const std::int16_t* samples, std::size_t frames) override;
  void Flush() override;

private:
  // Under `mutex`: takes what the device played since the last look off `queued`; when
  // nothing is left the stream starts again a little ahead of the cursor.
  void FollowCursor();
  // Under `mutex`: copies `count` bytes into the ring at `writeOffset`, wrapping.
  void CopyIn(const std::uint8_t* bytes, std::uint32_t count);

  SoundDevice& device;
  std::mutex mutex;
  std::unique_ptr<SoundBuffer> buffer;
  std::uint32_t lead = 0;         // bytes of silence before a (re)started stream
  std::uint32_t writeOffset = 0;  // bytes
  std::uint32_t queued = 0;       // bytes ahead of the cursor not yet played
  std::uint32_t lastCursor = 0;   // bytes
};

}  // namespace Platform
