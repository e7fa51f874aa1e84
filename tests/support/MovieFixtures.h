#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gl/DeviceTexture.h"

namespace TestSupport {

// Writes the generated movie of that kind (tools/orvtools/movies.py) into this test
// process's private folder once and returns its path; empty when it could not be made.
std::string GeneratedMovie(const std::string& kind);

// Polls `condition` until it holds or `seconds` have passed; true when it held. Slow
// machines only make it wait longer.
bool WaitUntil(const std::function<bool()>& condition, double seconds = 60);

// Blue, green, red, alpha of one pixel of a movie texture, read inside the frame lock.
std::uint32_t TexturePixel(const Platform::DeviceTexture& texture, std::mutex& frameLock, int x, int y);

// Fills every byte of a movie texture's pixels with `value`, inside the frame lock.
void FillTexture(Platform::DeviceTexture& texture, std::mutex& frameLock, std::uint8_t value);

// A point of the generated test pattern ("pattern", black until 0.4 s) and its colour
// once the quadrants show.
struct PatternPoint {
  int x, y, red, green, blue;
};
// The centres of the pattern's red, green, blue and white quadrants, the pattern shown
// over `width` x `height`.
std::vector<PatternPoint> PatternQuadrants(int width, int height);
// Whether the colour (r, g, b) is (red, green, blue) within 40 on every channel.
bool NearRgb(int r, int g, int b, int red, int green, int blue);

// Whether pixel `bgra` (as `TexturePixel` gives it) is the colour within `tolerance` on
// every channel, and opaque.
bool NearColour(std::uint32_t bgra, int red, int green, int blue, int tolerance = 40);

}  // namespace TestSupport
