/*
 * Shrinks a BGRA screen capture to a thumbnail in floating point. Each pixel first becomes four
 * channel values, with opaque black set to all zero. Rows are then resampled across into an
 * intermediate buffer, and its columns are resampled down, each axis through tap lists built once.
 * The result is dithered back to bytes with a 4x4 ordered pattern.
 */
#include "io/ThumbnailImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace IO {
namespace {

// The source pixels one output pixel takes along one axis, with their weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// A tent as wide as the step between output pixels (at least one source pixel), centred
// on the output pixel's centre; taps outside the source are left out and the rest
// normalised.
std::vector<Taps> TentTaps(int sourceLength, int targetLength) {
  // Example: 1280 source pixels to 160 gives step 8 and radius 8, and output pixel 0 centres on
  // 3.5 and takes source pixels 0 to 11, weighted 1 - |j - 3.5| / 8.
  const float step = static_cast<float>(sourceLength) / static_cast<float>(targetLength);
  // When enlarging, the step is below 1, so the radius stays one source pixel and neighbours still
  // blend.
  const float radius = std::max(step, 1.0f);
  std::vector<Taps> all(static_cast<std::size_t>(targetLength));
  for (int i = 0; i < targetLength; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) * step - 0.5f;
    const int first = std::max(0, static_cast<int>(std::ceil(centre - radius)));
    const int last = std::min(sourceLength - 1, static_cast<int>(std::floor(centre + radius)));
    Taps& taps = all[static_cast<std::size_t>(i)];
    taps.first = first;
    float sum = 0.0f;
    for (int j = first; j <= last; ++j) {
      const float weight = std::max(0.0f, 1.0f - std::fabs(static_cast<float>(j) - centre) / radius);
      taps.weights.push_back(weight);
      sum += weight;
    }
    // When no tap has any weight, the nearest source pixel is taken whole, so the division below
    // never meets a zero sum.
    if (sum <= 0.0f) {
      taps.weights.assign(1, 1.0f);
      taps.first = std::clamp(static_cast<int>(std::lround(centre)), 0, sourceLength - 1);
      continue;
    }
    // Normalising makes the weights sum to 1, so edge pixels whose taps were clipped keep full
    // brightness.
    for (float& weight : taps.weights) weight /= sum;
  }
  return all;
}

// A 4x4 Bayer matrix: the threshold each pixel's fraction is rounded against.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

std::uint8_t Dither(float value, int x, int y) {
  // Thresholds run from 0.5/16 to 15.5/16, so floor(value + threshold) rounds a fraction up on
  // that share of positions; 100.5 becomes 101 on 8 of the 16.
  const float threshold = (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
  return static_cast<std::uint8_t>(std::clamp(std::floor(value + threshold), 0.0f, 255.0f));
}

}  // namespace

Platform::Image ScaleThumbnail(const Platform::Image& capture, int width, int height) {
  Platform::Image thumbnail;
  const std::size_t sourcePixels = static_cast<std::size_t>(std::max(capture.width, 0)) * std::max(capture.height, 0);
  // A pixel buffer shorter than width x height x 4 bytes also gives the empty image.
  if (width <= 0 || height <= 0 || sourcePixels == 0 || capture.pixels.size() < sourcePixels * 4) return thumbnail;

  std::vector<float> source(sourcePixels * 4);
  for (std::size_t p = 0; p < sourcePixels; ++p) {
    const std::uint8_t* bgra = &capture.pixels[p * 4];
    // Opaque black becomes transparent black, all four channels zero; every other pixel keeps its
    // values, alpha included.
    const bool opaqueBlack = bgra[0] == 0 && bgra[1] == 0 && bgra[2] == 0 && bgra[3] == 255;
    for (int c = 0; c < 4; ++c) source[p * 4 + c] = opaqueBlack ? 0.0f : bgra[c];
  }

  // Across, then down.
  const std::vector<Taps> across = TentTaps(capture.width, width);
  std::vector<float> rows(static_cast<std::size_t>(width) * capture.height * 4, 0.0f);
  for (int y = 0; y < capture.height; ++y)
    for (int x = 0; x < width; ++x) {
      const Taps& taps = across[static_cast<std::size_t>(x)];
      float* out = &rows[(static_cast<std::size_t>(y) * width + x) * 4];
      for (std::size_t k = 0; k < taps.weights.size(); ++k) {
        const float* in = &source[(static_cast<std::size_t>(y) * capture.width + taps.first + k) * 4];
        for (int c = 0; c < 4; ++c) out[c] += taps.weights[k] * in[c];
      }
    }

  const std::vector<Taps> down = TentTaps(capture.height, height);
  thumbnail.width = width;
  thumbnail.height = height;
  thumbnail.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const Taps& taps = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (std::size_t k = 0; k < taps.weights.size(); ++k) {
        const float* in = &rows[((taps.first + k) * static_cast<std::size_t>(width) + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += taps.weights[k] * in[c];
      }
      std::uint8_t* out = &thumbnail.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // The pattern position is the output pixel's, so each 4x4 block of the thumbnail meets all
      // sixteen thresholds.
      for (int c = 0; c < 4; ++c) out[c] = Dither(sum[c], x, y);
    }
  }
  return thumbnail;
}

}  // namespace IO
