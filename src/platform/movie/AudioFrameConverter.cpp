/*
 * Converts decoded FFmpeg audio frames to interleaved signed 16-bit samples through a
 * libswresample context. Open fixes the output rate and the channel count, at most two, once from
 * the codec. Configure rebuilds the resampler for a given input layout, format and rate. Convert
 * compares each frame with the remembered input and reconfigures only when they differ, so the
 * output keeps the same rate and channels when the input changes.
 */
#include "platform/movie/AudioFrameConverter.h"

#include <algorithm>

namespace Platform {

// inputLayout may own a channel map copied in by Configure, so it is released here.
AudioFrameConverter::~AudioFrameConverter() { av_channel_layout_uninit(&inputLayout); }

bool AudioFrameConverter::Open(const AVCodecContext& codec) {
  if (codec.sample_rate <= 0 || codec.ch_layout.nb_channels <= 0) return false;
  sampleRate = codec.sample_rate;
  // A six-channel source gives 2, and a mono source stays at 1.
  channels = std::min(codec.ch_layout.nb_channels, 2);
  return Configure(codec.ch_layout, codec.sample_fmt, codec.sample_rate);
}

bool AudioFrameConverter::Configure(const AVChannelLayout& layout, int format, int rate) {
  // The old context is dropped first, so a failure below leaves context null, and Convert then
  // refuses every frame until a Configure succeeds.
  context.reset();
  av_channel_layout_uninit(&inputLayout);
  if (av_channel_layout_copy(&inputLayout, &layout) < 0) return false;
  inputFormat = format;
  inputRate = rate;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  SwrContext* created = nullptr;
  int result = swr_alloc_set_opts2(&created, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &inputLayout,
                                   static_cast<AVSampleFormat>(format), rate, 0, nullptr);
  av_channel_layout_uninit(&outLayout);
  context.reset(created);
  return result >= 0 && context && swr_init(context.get()) >= 0;
}

bool AudioFrameConverter::Convert(const AVFrame& frame, std::vector<std::int16_t>& out) {
  bool sameInput = frame.format == inputFormat && frame.sample_rate == inputRate &&
                   av_channel_layout_compare(&frame.ch_layout, &inputLayout) == 0;
  if (!sameInput && !Configure(frame.ch_layout, frame.format, frame.sample_rate)) return false;
  if (!context) return false;
  // swr_get_out_samples bounds the output for this many input samples plus whatever the resampler
  // still holds, so the buffer below is large enough.
  int capacity = swr_get_out_samples(context.get(), frame.nb_samples);
  if (capacity <= 0) return false;
  out.assign(static_cast<std::size_t>(capacity) * channels, 0);
  // Packed S16 output is a single interleaved plane.
  std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(out.data())};
  int frames = swr_convert(context.get(), planes, capacity, const_cast<const std::uint8_t**>(frame.extended_data),
                           frame.nb_samples);
  if (frames < 0) return false;
  // Trims to the frames actually produced: a capacity of 1200 with 1024 frames converted in stereo
  // leaves 2048 samples.
  out.resize(static_cast<std::size_t>(frames) * channels);
  return true;
}

}  // namespace Platform
