#pragma once
#include <cstdint>

#include "platform/movie/MediaType.h"

namespace Drawing {

// A locked A8R8G8B8 destination: `height` rows of `pitch` bytes holding `width` pixels.
struct FrameDestination {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// The byte length of one source row of a 24-bit picture `width` pixels wide: three
// bytes a pixel, padded to a multiple of 4.
int SourceStride(int width);

// Copies one bottom-up BGR24 picture of `width` x `height` into the top-down
// destination: source row i lands in destination row height - 1 - i, and blue, green,
// red become blue, green, red, 255. Nothing is written, and the result is false, when
// the sample is shorter than `height` rows or the destination cannot hold the picture.
bool CopyMovieFrame(const Platform::MediaSample& sample, int width, int height, const FrameDestination& destination);

}  // namespace Drawing
