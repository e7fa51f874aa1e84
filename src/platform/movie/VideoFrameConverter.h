#pragma once
#include <cstdint>
#include <vector>

#include "platform/movie/FFmpegHandles.h"

namespace Platform {

// Turns decoded pictures into bottom-up BGR24 rows padded to 4 bytes, always of the
// size the renderer was connected with: a stream that changes its picture size or
// pixel format on the way is scaled and converted to it.
class VideoFrameConverter {
public:
  VideoFrameConverter(int width, int height);

  int Stride() const { return stride; }
  bool Convert(const AVFrame& frame, std::vector<std::uint8_t>& out);

private:
  int width;
  int height;
  int stride;
  ScaleContextPtr context;
};

}  // namespace Platform
