/*
 * Mixes one 16-bit PCM buffer into the device's stereo output, resampling by linear interpolation,
 * with the play cursor kept as a 32.32 fixed-point frame count. Control calls take the device's
 * mutex and first call FollowClock, so a silent device has moved the cursor on by engine time
 * before state is read or changed. Sample bytes sit under a second lock, dataMutex, which the
 * writer holds from Lock to Unlock and the mixer takes in Render and in streaming Advance.
 * Truncate takes both locks, device first.
 */
#include "platform/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundDevice.h"

namespace Platform {
namespace {

// One whole frame in the 32.32 cursor; the low 32 bits are the fraction between two frames.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

// Hundredths of a decibel to amplitude: -2000 gives 0.1 and 0 gives 1.0, while kVolumeMin and
// below give exact silence instead of 10^-5.
double Gain(std::int32_t volume) {
  if (volume <= kVolumeMin) return 0.0;
  return std::pow(10.0, volume / 2000.0);
}

}  // namespace

SoundBuffer::SoundBuffer(SoundDevice& owner, const WaveFormat& format, std::uint32_t bytes)
    : device(owner), format(format), size(bytes) {}

SoundBuffer::~SoundBuffer() { device.Remove(this); }

bool SoundBuffer::SetVolume(std::int32_t value) {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  if (value < kVolumeMin || value > kVolumeMax) return false;
  volume = value;
  return true;
}

std::int32_t SoundBuffer::GetVolume() {
  std::lock_guard<std::mutex> guard(device.mutex);
  return volume;
}

void SoundBuffer::Play(bool loop) {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  playing = true;
  looping = loop;
}

void SoundBuffer::Stop() {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  playing = false;
}

void SoundBuffer::SetStreaming(bool value) {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  streaming = value;
}

bool SoundBuffer::SetCurrentPosition(std::uint32_t bytes) {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  if (bytes >= size) return false;
  // Only whole frames: with blockAlign 4, byte 10 puts the cursor on frame 2, and
  // GetCurrentPosition then reports 8.
  position = static_cast<std::uint64_t>(bytes / format.blockAlign) << 32;
  return true;
}

std::uint32_t SoundBuffer::GetCurrentPosition() {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  return static_cast<std::uint32_t>(position >> 32) * format.blockAlign;
}

std::uint32_t SoundBuffer::GetStatus() {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  if (!playing) return 0;
  return kStatusPlaying | (looping ? kStatusLooping : 0);
}

bool SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
                       void** second, std::uint32_t* secondBytes) {
  // On success the lock stays held after return, until Unlock.
  dataMutex.lock();
  const std::uint32_t length = size;
  if (offset >= length || bytes == 0 || bytes > length) {
    dataMutex.unlock();
    return false;
  }
  // Bytes before the end; with size 1000, offset 900 and bytes 300, head is 100 and 200 bytes
  // follow from the start. The second region ends below offset, so storing up to offset + head
  // covers it too.
  std::uint32_t head = std::min(bytes, length - offset);
  Store(offset + head);
  *first = data.data() + offset;
  *firstBytes = head;
  *second = head < bytes ? data.data() : nullptr;
  *secondBytes = bytes - head;
  return true;
}

void SoundBuffer::Unlock() { dataMutex.unlock(); }

// Grows by doubling, so that a buffer written front to back is copied a few times only.
void SoundBuffer::Store(std::uint32_t end) {
  if (end <= data.size()) return;
  constexpr std::size_t kFirstStore = 64 * 1024;
  const std::size_t grown = std::max<std::size_t>(data.size() * 2, kFirstStore);
  // Never beyond size: the first store of a 40 KiB buffer takes 40 KiB, not 64 KiB.
  data.resize(std::min<std::size_t>(std::max<std::size_t>(end, grown), size));
}

void SoundBuffer::Truncate(std::uint32_t bytes) {
  std::lock_guard<std::mutex> guard(device.mutex);
  device.FollowClock();
  std::lock_guard<std::mutex> dataGuard(dataMutex);
  // Down to whole frames, one at least: with blockAlign 4, 10 bytes give 8 and 0 bytes give 4.
  const std::uint32_t length = std::max<std::uint32_t>(bytes - bytes % format.blockAlign, format.blockAlign);
  if (length >= size) return;
  size = length;
  if (data.size() > length) data.resize(length);
  data.shrink_to_fit();
  const std::uint64_t end = static_cast<std::uint64_t>(FrameCount()) << 32;
  // A cursor at or past the new end wraps when looping and otherwise stops at the start, as at a
  // natural end.
  if (position < end) return;
  if (looping) {
    position %= end;
  } else {
    playing = false;
    position = 0;
  }
}

// At 22050 Hz this is 0.5 in 32.32, so each buffer frame lasts two output frames.
std::uint64_t SoundBuffer::Step() const {
  // Rounded up, so that whole seconds of output reach whole frames exactly.
  return ((static_cast<std::uint64_t>(format.samplesPerSec) << 32) + SoundDevice::kOutputRate - 1) /
         SoundDevice::kOutputRate;
}

double SoundBuffer::SampleAt(std::uint32_t frame, std::uint32_t channel) const {
  const std::size_t at = static_cast<std::size_t>(frame) * format.blockAlign + channel * 2u;
  // Frames not yet stored play as silence.
  if (at + 2 > data.size()) return 0.0;
  std::int16_t sample;
  std::copy_n(data.data() + at, 2, reinterpret_cast<std::uint8_t*>(&sample));
  return sample;
}

void SoundBuffer::Silence(std::size_t from, std::size_t bytes) {
  if (from >= data.size()) return;
  std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(from), std::min(bytes, data.size() - from), std::uint8_t{0});
}

void SoundBuffer::Consume(std::uint32_t frame, std::uint64_t frames) {
  if (!streaming || frames == 0) return;
  const std::uint32_t count = FrameCount();
  // A one-shot buffer does not wrap: frames past its end were never played.
  const std::uint32_t total =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, looping ? count : count - frame));
  // Up to the end, then the rest from the start: with 100 frames, frame 95 and 10 frames looping,
  // frames 95 to 99 and 0 to 4 are zeroed.
  const std::uint32_t head = std::min(total, count - frame);
  Silence(static_cast<std::size_t>(frame) * format.blockAlign, static_cast<std::size_t>(head) * format.blockAlign);
  Silence(0, static_cast<std::size_t>(total - head) * format.blockAlign);
}

void SoundBuffer::Advance(std::uint64_t frames) {
  if (!playing) return;
  const std::uint64_t end = static_cast<std::uint64_t>(FrameCount()) << 32;
  const std::uint64_t step = Step();
  // 128-bit, so step times a long silent interval cannot overflow; the frames passed are capped at
  // one whole buffer for Consume.
  const unsigned __int128 moved = position + static_cast<unsigned __int128>(step) * frames;
  if (streaming) {
    std::lock_guard<std::mutex> guard(dataMutex);
    const unsigned __int128 passed = (moved >> 32) - (position >> 32);
    Consume(static_cast<std::uint32_t>(position >> 32),
            static_cast<std::uint64_t>(std::min<unsigned __int128>(passed, FrameCount())));
  }
  if (moved < end) {
    position = static_cast<std::uint64_t>(moved);
  } else if (looping) {
    position = static_cast<std::uint64_t>(moved % end);
  } else {
    playing = false;
    position = 0;
  }
}

void SoundBuffer::Render(double* mix, std::uint32_t frames) {
  if (!playing) return;
  const double gain = Gain(volume);
  const std::uint32_t count = FrameCount();
  const std::uint64_t end = static_cast<std::uint64_t>(count) << 32;
  const std::uint64_t step = Step();
  const std::uint32_t right = format.channels > 1 ? 1 : 0;
  std::lock_guard<std::mutex> guard(dataMutex);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::uint32_t frame = static_cast<std::uint32_t>(position >> 32);
    const double fraction = static_cast<double>(position & (kOne - 1)) / static_cast<double>(kOne);
    // A looping buffer interpolates its last frame towards frame 0; a one-shot holds its last
    // frame.
    const std::uint32_t next = frame + 1 < count ? frame + 1 : (looping ? 0 : frame);
    for (std::uint32_t c = 0; c < 2; ++c) {
      // A mono buffer feeds both output channels from channel 0.
      const std::uint32_t source = c == 0 ? 0 : right;
      const double a = SampleAt(frame, source);
      const double b = fraction > 0.0 ? SampleAt(next, source) : a;
      mix[i * 2 + c] += (a + (b - a) * fraction) * gain;
    }
    position += step;
    // Silences the frames the cursor has just left; the frame count can exceed 1 when the buffer
    // rate is above the output rate.
    Consume(frame, (position >> 32) - frame);
    if (position < end) continue;
    if (!looping) {
      playing = false;
      position = 0;
      return;
    }
    position %= end;
  }
}

}  // namespace Platform
