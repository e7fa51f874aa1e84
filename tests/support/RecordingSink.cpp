/*
 * Each sink writes what the movie player tells it into the one SinkRecord a RecordingOutput owns,
 * under that output's mutex. Snapshot copies the record under the same mutex, so a test sees a
 * consistent state while the player keeps writing.
 */
#include "support/RecordingSink.h"

#include <memory>

#include "platform/movie/MovieAudioOutput.h"

namespace TestSupport {

bool RecordingSink::Open(int sampleRate, int channels) {
  std::lock_guard<std::mutex> guard(mutex);
  record.sampleRate = sampleRate;
  record.channels = channels;
  return true;
}

void RecordingSink::SetVolume(long volume) {
  std::lock_guard<std::mutex> guard(mutex);
  record.volume = volume;
}

void RecordingSink::Play() {
  std::lock_guard<std::mutex> guard(mutex);
  record.playing = true;
}

void RecordingSink::Stop() {
  std::lock_guard<std::mutex> guard(mutex);
  record.playing = false;
}

void RecordingSink::Write(const std::int16_t* samples, std::size_t frames) {
  std::lock_guard<std::mutex> guard(mutex);
  // The post-increment means only the first Write copies the volume. If no SetVolume came before
  // it, that copy keeps the initial 1.
  if (record.writes++ == 0) record.volumeAtFirstWrite = record.volume;
  // Frames are counted per frame: 100 stereo frames append 200 samples. With channels still 0 (no
  // Open), nothing is appended.
  record.samples.insert(record.samples.end(), samples, samples + frames * record.channels);
}

void RecordingSink::Flush() {
  std::lock_guard<std::mutex> guard(mutex);
  ++record.flushes;
}

RecordingOutput::RecordingOutput() {
  Platform::SetMovieAudioOutput([this] { return std::make_unique<RecordingSink>(mutex, record); });
}

RecordingOutput::~RecordingOutput() { Platform::SetMovieAudioOutput(nullptr); }

SinkRecord RecordingOutput::Snapshot() {
  std::lock_guard<std::mutex> guard(mutex);
  return record;
}

}  // namespace TestSupport
