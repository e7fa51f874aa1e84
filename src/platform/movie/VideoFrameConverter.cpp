#include "platform/movie/VideoFrameConverter.h"

namespace Platform {

VideoFrameConverter::VideoFrameConverter(int width, int height)
    : width(width), height(height), stride((width * 3 + 3) & ~3) {}

bool VideoFrameConverter::Convert(const AVFrame& frame, std::vector<std::uint8_t>& out) {
  SwsContext* cached = sws_getCachedContext(context.release(), frame.width, frame.height,
                                            static_cast<AVPixelFormat>(frame.format), width, height,
                                            AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
  context.reset(cached);
  if (!context) return false;
  // Every byte but the row padding is written; the padding's content does not matter.
  out.resize(static_cast<std::size_t>(stride) * height);
  // Writing upwards from the last row with a negative stride gives bottom-up rows.
  std::uint8_t* planes[4] = {out.data() + static_cast<std::size_t>(stride) * (height - 1), nullptr, nullptr, nullptr};
  int strides[4] = {-stride, 0, 0, 0};
  return sws_scale(context.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) == height;
}

}  // namespace Platform
