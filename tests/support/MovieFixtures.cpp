/*
 * Helpers the movie tests share: generated movie files cached by kind, a polling wait on a
 * monotonic clock, and pixel reads and fills of a movie texture. The texture helpers hold the
 * caller's frame lock, so they never meet a frame being written. TexturePixel packs bytes as B |
 * G<<8 | R<<16 | A<<24, and NearColour unpacks them in that order.
 */
#include "support/MovieFixtures.h"

#include <time.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "harness/ToolRunner.h"
#include "support/TestFolder.h"

namespace TestSupport {
namespace {

// Uses a monotonic clock, so a change of the wall clock neither ends a wait early nor stretches
// it.
double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

std::string GeneratedMovie(const std::string& kind) {
  // Only the first call for a kind runs the tool. A failed kind is not stored, so a later call
  // tries again.
  static std::map<std::string, std::string> made;
  auto found = made.find(kind);
  if (found != made.end()) return found->second;
  static const TestFolder folder("movie");
  const std::string out = folder.Path() + kind + ".dat";
  if (!RunTool("make_movie.py", {kind, out}) || !std::filesystem::exists(out)) return {};
  made[kind] = out;
  return out;
}

bool WaitUntil(const std::function<bool()>& condition, double seconds) {
  const double end = Seconds() + seconds;
  while (!condition()) {
    // The condition is tested before the deadline, so it always runs at least once, even when
    // seconds is 0.
    if (Seconds() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::uint32_t TexturePixel(const Platform::DeviceTexture& texture, std::mutex& frameLock, int x, int y) {
  std::vector<std::uint8_t> pixels;
  {
    std::lock_guard<std::mutex> guard(frameLock);
    // A failed read gives 0, which NearColour rejects because its alpha is not 255.
    if (!texture.Read(pixels)) return 0;
  }
  // Four bytes per pixel, rows packed: pixel (2, 1) of a 10-wide texture starts at byte (1*10+2)*4
  // = 48.
  const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * texture.Width() + x) * 4;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void FillTexture(Platform::DeviceTexture& texture, std::mutex& frameLock, std::uint8_t value) {
  std::lock_guard<std::mutex> guard(frameLock);
  Platform::LockedRect locked;
  if (!texture.LockRect(0, 0, texture.Width(), texture.Height(), locked)) return;
  // Rows step by Pitch, which may exceed Width*4, so only each row's pixel bytes are set.
  for (int y = 0; y < texture.Height(); ++y)
    std::memset(locked.pBits + static_cast<std::size_t>(y) * locked.Pitch, value,
                static_cast<std::size_t>(texture.Width()) * 4);
  texture.UnlockRect();
}

std::vector<PatternPoint> PatternQuadrants(int width, int height) {
  // A 640 x 480 pattern gives red at (160,120), green at (480,120), blue at (160,360) and white at
  // (480,360).
  const int left = width / 4, right = width * 3 / 4, top = height / 4, bottom = height * 3 / 4;
  return {{left, top, 255, 0, 0}, {right, top, 0, 255, 0}, {left, bottom, 0, 0, 255}, {right, bottom, 255, 255, 255}};
}

bool NearRgb(int r, int g, int b, int red, int green, int blue) {
  return std::abs(r - red) <= 40 && std::abs(g - green) <= 40 && std::abs(b - blue) <= 40;
}

bool NearColour(std::uint32_t bgra, int red, int green, int blue, int tolerance) {
  int b = bgra & 0xFF, g = (bgra >> 8) & 0xFF, r = (bgra >> 16) & 0xFF, a = bgra >> 24;
  return std::abs(r - red) <= tolerance && std::abs(g - green) <= tolerance && std::abs(b - blue) <= tolerance &&
         a == 255;
}

}  // namespace TestSupport
