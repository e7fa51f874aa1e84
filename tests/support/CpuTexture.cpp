/*
 * Holds a texture in memory for tests. A lock hands out a pointer into `bits` at the rectangle's
 * corner, and each unlock records, under a mutex, the pixel at the probe point. The maker keeps a
 * shared pointer to every texture it makes.
 */
#include "support/CpuTexture.h"

#include <cstdlib>

namespace TestSupport {

CpuTexture::CpuTexture(int width, int height)
    : width(width), height(height), pitch(width * 4 + 16), bits(static_cast<std::size_t>(pitch) * height, 0) {}

bool CpuTexture::LockRect(int left, int top, int right, int bottom, Platform::LockedRect& locked) {
  // Right and bottom are exclusive, and an empty rectangle is refused; `failLock` forces a
  // refusal.
  if (failLock || left < 0 || top < 0 || right > width || bottom > height || left >= right || top >= bottom)
    return false;
  // For top 1, left 2 and pitch 24 the pointer starts at byte 24 + 8 = 32.
  locked.pBits = bits.data() + static_cast<std::size_t>(pitch) * top + static_cast<std::size_t>(left) * 4;
  locked.Pitch = pitch;
  return true;
}

void CpuTexture::UnlockRect() {
  std::lock_guard<std::mutex> guard(historyMutex);
  // The probe is read only at unlock, so it records what the writer left during the lock.
  probed.push_back(Pixel(probeX, probeY));
}

std::uint32_t CpuTexture::Pixel(int x, int y) const {
  const std::uint8_t* p = bits.data() + static_cast<std::size_t>(pitch) * y + static_cast<std::size_t>(x) * 4;
  // Byte 0 is blue, so the first byte in memory becomes the lowest byte of the value.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void CpuTexture::SetProbe(int x, int y) {
  std::lock_guard<std::mutex> guard(historyMutex);
  probeX = x;
  probeY = y;
}

std::vector<std::uint32_t> CpuTexture::Probed() const {
  std::lock_guard<std::mutex> guard(historyMutex);
  return probed;
}

int CpuTexture::Unlocks() const {
  std::lock_guard<std::mutex> guard(historyMutex);
  return static_cast<int>(probed.size());
}

std::shared_ptr<CpuTexture> CpuTextureMaker::Make(int width, int height) {
  auto texture = std::make_shared<CpuTexture>(width, height);
  made.push_back(texture);
  return texture;
}

Drawing::TextureMaker CpuTextureMaker::AsMaker() {
  // The function captures `this`, so the maker must outlive every use of it.
  return [this](int width, int height) { return Make(width, height); };
}

bool NearColour(std::uint32_t bgra, int red, int green, int blue, int tolerance) {
  // The alpha must be exactly 255, whatever the tolerance.
  int b = bgra & 0xFF, g = (bgra >> 8) & 0xFF, r = (bgra >> 16) & 0xFF, a = bgra >> 24;
  return std::abs(r - red) <= tolerance && std::abs(g - green) <= tolerance && std::abs(b - blue) <= tolerance &&
         a == 255;
}

}  // namespace TestSupport
