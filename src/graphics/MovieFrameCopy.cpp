/*
 * Converts decoded movie pictures from bottom-up 24-bit rows into a locked 32-bit texture. Sizes
 * and pointers are checked before any byte is written.
 */
#include "graphics/MovieFrameCopy.h"

#include <cstddef>

namespace Drawing {
namespace {

bool Fits(const Platform::MediaSample& sample, int width, int height, const FrameDestination& destination) {
  if (width <= 0 || height <= 0 || !sample.data || !destination.bits) return false;
  if (destination.width < width || destination.height < height || destination.pitch < width * 4) return false;
  // The sample must hold every padded row. For example, 3 pixels wide gives 9 bytes, padded to 12
  // a row.
  return sample.length >= static_cast<std::size_t>(SourceStride(width)) * static_cast<std::size_t>(height);
}

}  // namespace

// Example: width 5 gives 15 bytes; adding 3 makes 18, and masking off the low two bits gives 16.
int SourceStride(int width) { return (width * 24 / 8 + 3) & ~3; }

bool CopyMovieFrame(const Platform::MediaSample& sample, int width, int height, const FrameDestination& destination) {
  if (!Fits(sample, width, height, destination)) return false;
  const std::size_t stride = static_cast<std::size_t>(SourceStride(width));
  for (int i = 0; i < height; ++i) {
    const std::uint8_t* source = sample.data + stride * static_cast<std::size_t>(i);
    // Rows are written from the bottom of the target upwards, which turns the bottom-up source the
    // right way up.
    std::uint8_t* target = destination.bits + static_cast<std::ptrdiff_t>(destination.pitch) * (height - 1 - i);
    for (int x = 0; x < width; ++x, source += 3, target += 4) {
      target[0] = source[0];
      target[1] = source[1];
      target[2] = source[2];
      target[3] = 255;
    }
  }
  return true;
}

}  // namespace Drawing
