#pragma once
#include <cstdint>
#include <vector>

#include "platform/movie/FFmpegHandles.h"

namespace Platform {

// Turns decoded sound into interleaved signed 16-bit samples, mono or stereo (more
// channels are mixed down to two), at the rate and channel count chosen by `Open`
// from the stream's parameters; sound that changes its format on the way is resampled
// to them.
class AudioFrameConverter {
public:
  AudioFrameConverter() = default;
  ~AudioFrameConverter();
  AudioFrameConverter(const AudioFrameConverter&) = delete;
  AudioFrameConverter& operator=(const AudioFrameConverter&) = delete;

  bool Open(const AVCodecContext& codec);

  int SampleRate() const { return sampleRate; }
  int Channels() const { return channels; }
  // `out` receives whole sample frames of `Channels` samples.
  bool Convert(const AVFrame& frame, std::vector<std::int16_t>& out);

private:
  bool Configure(const AVChannelLayout& layout, int format, int rate);

  int sampleRate = 0;
  int channels = 0;
  AVChannelLayout inputLayout{};
  int inputFormat = -1;
  int inputRate = 0;
  ResampleContextPtr context;
};

}  // namespace Platform
