#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sound/AudioSink.h"

namespace TestSupport {

// What a movie sink was told, as the test sees it.
struct SinkRecord {
  int sampleRate = 0;
  int channels = 0;
  long volume = 1;  // a value no caller sets: "never set"
  // The volume in force when the first samples arrived.
  long volumeAtFirstWrite = 1;
  int writes = 0;
  int flushes = 0;
  bool playing = false;
  std::vector<std::int16_t> samples;
};

// A movie sink that records into a record shared with the test.
class RecordingSink : public Platform::IAudioSink {
public:
  RecordingSink(std::mutex& mutex, SinkRecord& record) : mutex(mutex), record(record) {}

  bool Open(int sampleRate, int channels) override;
  void SetVolume(long volume) override;
  void Play() override;
  void Stop() override;
  void Write(const std::int16_t* samples, std::size_t frames) override;
  void Flush() override;

private:
  std::mutex& mutex;
  SinkRecord& record;
};

// Installs itself as the movie sound output for its lifetime; every sink it makes
// records into `record`.
class RecordingOutput {
public:
  RecordingOutput();
  ~RecordingOutput();
  RecordingOutput(const RecordingOutput&) = delete;
  RecordingOutput& operator=(const RecordingOutput&) = delete;

  SinkRecord Snapshot();

private:
  std::mutex mutex;
  SinkRecord record;
};

}  // namespace TestSupport
