#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/MovieWriter.h"
#include "platform/LockableTexture.h"

namespace TestSupport {

// A movie texture kept in memory: A8R8G8B8 rows of `pitch` bytes (wider than the
// picture, so that a copy that ignores the pitch shows). Each unlock records the pixel
// at the probe point.
class CpuTexture : public Platform::ILockableTexture {
public:
  CpuTexture(int width, int height);

  // Refuses a rectangle that is not inside the texture.
  bool LockRect(int left, int top, int right, int bottom, Platform::LockedRect& locked) override;
  void UnlockRect() override;

  // Blue, green, red, alpha of one pixel.
  std::uint32_t Pixel(int x, int y) const;
  void SetProbe(int x, int y);
  std::vector<std::uint32_t> Probed() const;
  int Unlocks() const;

  int width;
  int height;
  int pitch;
  std::vector<std::uint8_t> bits;
  bool failLock = false;

private:
  mutable std::mutex historyMutex;
  int probeX = 0;
  int probeY = 0;
  std::vector<std::uint32_t> probed;
};

// A texture maker that keeps every texture it made.
struct CpuTextureMaker {
  std::shared_ptr<CpuTexture> Make(int width, int height);
  Drawing::TextureMaker AsMaker();

  std::vector<std::shared_ptr<CpuTexture>> made;
};

// Whether pixel `bgra` (as `CpuTexture::Pixel` gives it) is the colour within `tolerance`
// on every channel, and opaque.
bool NearColour(std::uint32_t bgra, int red, int green, int blue, int tolerance = 40);

}  // namespace TestSupport
