#pragma once
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "audio/SoundChannel.h"
#include "platform/sound/SoundBuffer.h"

namespace Platform {
class SoundDevice;
}

namespace Audio {

class OggMemoryFileMediator;

// One Ogg Vorbis file decoded whole into one secondary buffer: about a second before
// Open returns, the rest on a decode thread of its own while the sound may play.
class Sound {
public:
  enum State : std::int32_t {
    Released = 0,
    Loaded = 1,
    Stopped = 2,
    Playing = 3,
    Paused = 5,
    FadingOut = 6,
    DuckingDown = 8,
    DuckingUp = 9,
  };

  static constexpr std::uint32_t kChunkBytes = 10240;
  // A stream that reports only errors this many times in a row is treated as ended.
  static constexpr int kMaxConsecutiveErrors = 64;

  explicit Sound(SoundChannel channel);
  virtual ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // From the resource packs when the pack setting is on, else from the loose file at the
  // cp932 `path`. 1 on success, 0 on failure; a sound is opened once only.
  int Open(Platform::SoundDevice* device, const std::string& path, int loopStart, int loopEnd);
  // Decodes the next chunk into the buffer; 1 when decoding is over.
  int DecodeChunk();
  void StartDecodeThread();
  // The level of the sample frame at the play cursor: the sum of its absolute sample
  // values, modulo 65536, divided by the channel count.
  std::uint16_t GetLevel();
  void Release();

  SoundChannel channel;
  // Written by the decode thread while others read it.
  std::atomic<std::uint32_t> decodedBytes{0};
  std::thread decodeThread;
  std::atomic<int> stopDecoding{0};
  int loopStart = 0;
  // Non-zero: a music track plays once instead of looping.
  int loopEnd = 0;
  int paused = 0;
  State state = Released;
  int loop = 0;
  std::unique_ptr<Platform::SoundBuffer> buffer;
  // Owned by the open stream, which deletes it when it is closed.
  OggMemoryFileMediator* memorySource = nullptr;
  OggVorbis_File stream{};
  Platform::WaveFormat format;

private:
  int OpenStream(const std::string& path);
  void CloseStream();
  bool SetFormat();
  // The whole track's size in bytes from its play time, whole frames; 0 when the
  // stream's length is not usable.
  std::uint32_t BufferBytes();
  std::uint32_t DecodedMilliseconds() const;
  int FinishDecoding();

  bool streamOpen = false;
  int consecutiveErrors = 0;
};

}  // namespace Audio
