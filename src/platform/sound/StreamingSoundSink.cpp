#include "platform/sound/StreamingSoundSink.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/SoundDevice.h"

namespace Platform {
namespace {

constexpr int kMaxChannels = 8;
// A (re)started stream begins this fraction of a second after the cursor, so that the
// mixer, which takes a whole block at a time, does not pass over its first samples.
constexpr std::uint32_t kLeadDivisor = 20;

}  // namespace

StreamingSoundSink::StreamingSoundSink(SoundDevice& owner) : device(owner) {}

bool StreamingSoundSink::Open(int sampleRate, int channels) {
  if (channels < 1 || channels > kMaxChannels || sampleRate < static_cast<int>(SoundDevice::kMinRate) ||
      sampleRate > static_cast<int>(SoundDevice::kMaxRate))
    return false;
  WaveFormat format;
  format.formatTag = kFormatPcm;
  format.channels = static_cast<std::uint16_t>(channels);
  format.samplesPerSec = static_cast<std::uint32_t>(sampleRate);
  format.bitsPerSample = 16;
  format.blockAlign = static_cast<std::uint16_t>(channels * 2);
  format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
  std::unique_ptr<SoundBuffer> ring = device.CreateSoundBuffer(format, format.avgBytesPerSec);
  if (!ring) return false;
  ring->SetStreaming(true);
  std::lock_guard<std::mutex> guard(mutex);
  buffer = std::move(ring);
  lead = format.samplesPerSec / kLeadDivisor * format.blockAlign;
  writeOffset = queued = lastCursor = 0;
  return true;
}

void StreamingSoundSink::SetVolume(long volume) {
  std::lock_guard<std::mutex> guard(mutex);
  if (buffer) buffer->SetVolume(static_cast<std::int32_t>(std::clamp<long>(volume, kVolumeMin, kVolumeMax)));
}

void StreamingSoundSink::Play() {
  std::lock_guard<std::mutex> guard(mutex);
  if (buffer) buffer->Play(true);
}

void StreamingSoundSink::Stop() {
  std::lock_guard<std::mutex> guard(mutex);
  if (buffer) buffer->Stop();
}

void StreamingSoundSink::FollowCursor() {
  const std::uint32_t size = buffer->GetSize();
  const std::uint32_t cursor = buffer->GetCurrentPosition();
  const std::uint32_t played = (cursor + size - lastCursor) % size;
  lastCursor = cursor;
  if (played < queued) {
    queued -= played;
    return;
  }
  // Ran dry (or never started): played frames are silent already, so the stream starts
  // again just ahead of the cursor. A cursor that went round the whole ring since the
  // last look reads as less; the sound then comes late, but never stale.
  queued = lead;
  writeOffset = (cursor + lead) % size;
}

void StreamingSoundSink::CopyIn(const std::uint8_t* bytes, std::uint32_t count) {
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  if (!buffer->Lock(writeOffset, count, &first, &firstBytes, &second, &secondBytes)) return;
  std::memcpy(first, bytes, firstBytes);
  if (second) std::memcpy(second, bytes + firstBytes, secondBytes);
  buffer->Unlock();
  writeOffset = (writeOffset + count) % buffer->GetSize();
  queued += count;
}

void StreamingSoundSink::Write(const std::int16_t* samples, std::size_t frames) {
  std::lock_guard<std::mutex> guard(mutex);
  if (!buffer || frames == 0) return;
  FollowCursor();
  // Ahead of the device by a whole ring: the rest is dropped rather than written over
  // what is still to be heard.
  const std::uint32_t blockAlign = buffer->GetFormat().blockAlign;
  const std::uint32_t room = (buffer->GetSize() - queued) / blockAlign;
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(frames, room));
  if (count > 0) CopyIn(reinterpret_cast<const std::uint8_t*>(samples), count * blockAlign);
}

void StreamingSoundSink::Flush() {
  std::lock_guard<std::mutex> guard(mutex);
  if (!buffer) return;
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  if (buffer->Lock(0, buffer->GetSize(), &first, &firstBytes, &second, &secondBytes)) {
    std::memset(first, 0, firstBytes);
    buffer->Unlock();
  }
  queued = 0;
  lastCursor = buffer->GetCurrentPosition();
}

}  // namespace Platform
