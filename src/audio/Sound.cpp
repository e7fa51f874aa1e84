#include "audio/Sound.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "audio/OggMemoryFileMediator.h"
#include "io/LoosePath.h"
#include "platform/sound/SoundDevice.h"
#include "settings/SettingManager.h"

namespace Audio {

Sound::Sound(SoundChannel channel) : channel(channel) {}

Sound::~Sound() { Release(); }

int Sound::Open(Platform::SoundDevice* device, const std::string& path, int start, int end) {
  if (buffer || streamOpen || !device) return 0;
  if (!OpenStream(path)) return 0;
  loopStart = start;
  loopEnd = end;
  const std::uint32_t bytes = SetFormat() ? BufferBytes() : 0;
  decodedBytes = 0;
  if (bytes != 0) buffer = device->CreateSoundBuffer(format, bytes);
  if (!buffer) {
    CloseStream();
    return 0;
  }
  while (!DecodeChunk()) {
    if (DecodedMilliseconds() > 1000) {
      StartDecodeThread();
      break;
    }
  }
  state = Loaded;
  return 1;
}

int Sound::OpenStream(const std::string& path) {
  const auto* settings = Setting::SettingManager::GetInstance();
  if (settings && settings->system.pack != 0) {
    std::unique_ptr<OggMemoryFileMediator> mediator = OggMemoryFileMediator::Create(path);
    if (!mediator) return 0;
    // On failure the decoder does not close its source; the mediator is freed here.
    if (ov_open_callbacks(mediator.get(), &stream, nullptr, 0, OggMemoryFileMediator::kCallbacks) < 0) return 0;
    memorySource = mediator.release();
  } else {
    const int fd = IO::OpenLooseFile(path);
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!file) {
      if (fd >= 0) close(fd);
      return 0;
    }
    // On success the stream owns the file and closes it when it is cleared.
    if (ov_open(file, &stream, nullptr, 0) != 0) {
      std::fclose(file);
      return 0;
    }
  }
  streamOpen = true;
  return 1;
}

void Sound::CloseStream() {
  if (streamOpen) ov_clear(&stream);
  streamOpen = false;
  memorySource = nullptr;
}

bool Sound::SetFormat() {
  const vorbis_info* info = ov_info(&stream, -1);
  if (!info || info->channels < 1 || info->channels > 255 || info->rate < 1 ||
      info->rate > std::numeric_limits<std::uint32_t>::max() / 512)
    return false;
  format.formatTag = Platform::kFormatPcm;
  format.channels = static_cast<std::uint16_t>(info->channels);
  format.samplesPerSec = static_cast<std::uint32_t>(info->rate);
  format.bitsPerSample = 16;
  format.blockAlign = static_cast<std::uint16_t>(2 * format.channels);
  format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
  format.cbSize = 18;
  return true;
}

std::uint32_t Sound::BufferBytes() {
  const double bytes = ov_time_total(&stream, -1) * format.avgBytesPerSec;
  // Also refuses the negative error results and a NaN.
  if (!(bytes >= format.blockAlign) || bytes > Platform::SoundDevice::kMaxBufferBytes) return 0;
  const auto whole = static_cast<std::uint32_t>(bytes);
  return whole - whole % format.blockAlign;
}

std::uint32_t Sound::DecodedMilliseconds() const {
  const std::uint32_t perMillisecond = format.avgBytesPerSec / 1000;
  const std::uint32_t bytes = decodedBytes;
  return perMillisecond == 0 ? bytes : bytes / perMillisecond;
}

// The length the file declares sized the buffer; the sound ends where its decoding ends.
int Sound::FinishDecoding() {
  buffer->Truncate(decodedBytes);
  return 1;
}

int Sound::DecodeChunk() {
  if (!buffer) return 1;
  char block[kChunkBytes] = {};
  int section = 0;
  const long read = ov_read(&stream, block, kChunkBytes, 0, 2, 1, &section);
  if (read == 0) return FinishDecoding();
  if (read < 0) return ++consecutiveErrors >= kMaxConsecutiveErrors ? FinishDecoding() : 0;
  consecutiveErrors = 0;
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0;
  std::uint32_t secondBytes = 0;
  // Past the end of the buffer the lock fails and the bytes are dropped; what would
  // wrap to the start is dropped as well.
  if (!buffer->Lock(decodedBytes, static_cast<std::uint32_t>(read), &first, &firstBytes, &second, &secondBytes))
    return 0;
  std::memcpy(first, block, firstBytes);
  buffer->Unlock();
  decodedBytes += static_cast<std::uint32_t>(read);
  return 0;
}

void Sound::StartDecodeThread() {
  stopDecoding = 0;
  decodeThread = std::thread([this] {
    while (stopDecoding == 0 && !DecodeChunk()) {
    }
  });
}

std::uint16_t Sound::GetLevel() {
  if (!buffer || format.channels == 0) return 0;
  const std::uint32_t cursor = buffer->GetCurrentPosition();
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0;
  std::uint32_t secondBytes = 0;
  if (!buffer->Lock(cursor, format.channels * (format.bitsPerSample / 2u), &first, &firstBytes, &second,
                    &secondBytes))
    return 0;
  std::uint32_t sum = 0;
  for (std::uint32_t c = 0; c < format.channels; ++c) {
    std::int16_t sample;
    std::memcpy(&sample, static_cast<const std::uint8_t*>(first) + c * 2, 2);
    sum += static_cast<std::uint32_t>(std::abs(static_cast<int>(sample)));
  }
  buffer->Unlock();
  return static_cast<std::uint16_t>((sum % 65536) / format.channels);
}

void Sound::Release() {
  if (!buffer) return;
  paused = 0;
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  state = Stopped;
  stopDecoding = 1;
  if (decodeThread.joinable()) decodeThread.join();
  buffer.reset();
  CloseStream();
  state = Released;
}

}  // namespace Audio
