#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/DeviceTexture.h"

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

// Whether pixel `bgra` (as `TexturePixel` gives it) is the colour within `tolerance` on
// every channel, and opaque.
bool NearColour(std::uint32_t bgra, int red, int green, int blue, int tolerance = 40);

}  // namespace TestSupport
