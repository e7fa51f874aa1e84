#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform {

class SoundDevice;

// PCM layout of a secondary buffer, field for field as the engine's sound code expects it.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t cbSize = 0;
};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kStatusPlaying = 0x1;
constexpr std::uint32_t kStatusLooping = 0x4;
// Volumes are attenuations in hundredths of a decibel.
constexpr std::int32_t kVolumeMin = -10000;
constexpr std::int32_t kVolumeMax = 0;

// One secondary buffer of 16-bit PCM at its own rate and channel count, mixed by the
// device it was created on. It must be deleted before that device.
class SoundBuffer {
public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Refuses a volume outside kVolumeMin..kVolumeMax and keeps the old one.
  bool SetVolume(std::int32_t volume);
  std::int32_t GetVolume();
  void Play(bool looping);
  // Stops where it stands; the play cursor stays.
  void Stop();
  // Bytes from the start; refused at or past the end.
  bool SetCurrentPosition(std::uint32_t bytes);
  std::uint32_t GetCurrentPosition();
  std::uint32_t GetStatus();
  // A streaming buffer silences every frame once it has been played, so that a ring
  // nobody refills goes quiet instead of repeating what it held.
  void SetStreaming(bool streaming);

  // Gives `bytes` bytes from `offset` as one region, or two when they run past the end
  // (the second from the start). The data stays locked against the mixer until Unlock,
  // which the same thread must call; a refused lock (offset past the end, no bytes, more
  // bytes than the buffer holds) needs no Unlock. Memory is taken as regions are locked,
  // so a buffer costs what has been written into it; the rest plays as silence.
  bool Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes, void** second,
            std::uint32_t* secondBytes);
  void Unlock();
  // Ends the buffer after `bytes` bytes (whole frames, one at least); a play cursor past
  // the new end moves on as it would at the end. A length not shorter changes nothing.
  void Truncate(std::uint32_t bytes);

  const WaveFormat& GetFormat() const { return format; }
  std::uint32_t GetSize() const { return size; }

private:
  friend class SoundDevice;
  SoundBuffer(SoundDevice& owner, const WaveFormat& format, std::uint32_t bytes);

  // Under the device's lock: adds `frames` output frames into `mix` (interleaved
  // stereo) and moves the play cursor on by as much time.
  void Render(double* mix, std::uint32_t frames);
  // Under the device's lock: moves the play cursor on by `frames` output frames.
  void Advance(std::uint64_t frames);
  double SampleAt(std::uint32_t frame, std::uint32_t channel) const;
  // Buffer frames per output frame, 32.32 fixed point.
  std::uint64_t Step() const;
  std::uint32_t FrameCount() const { return size / format.blockAlign; }
  // Under `dataMutex`: makes the stored bytes reach at least `end`.
  void Store(std::uint32_t end);
  // Under `dataMutex`, for a streaming buffer: zeroes `frames` frames from `frame`,
  // wrapping to the start.
  void Consume(std::uint32_t frame, std::uint64_t frames);
  // Under `dataMutex`: zeroes what is stored of `bytes` bytes from `from`.
  void Silence(std::size_t from, std::size_t bytes);

  SoundDevice& device;
  const WaveFormat format;
  // Changed only under the device's lock and `dataMutex` together.
  std::atomic<std::uint32_t> size;
  std::vector<std::uint8_t> data;  // the stored start of the buffer
  std::mutex dataMutex;

  // Guarded by the device's lock.
  std::int32_t volume = 0;
  bool playing = false;
  bool looping = false;
  bool streaming = false;
  std::uint64_t position = 0;  // buffer frames, 32.32 fixed point
};

}  // namespace Platform
