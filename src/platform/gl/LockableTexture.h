#pragma once
#include <cstdint>

namespace Platform {

// Level 0 of a 32-bit texture as the CPU writes it: rows `Pitch` bytes apart, pixels in
// the byte order blue, green, red, alpha.
struct LockedRect {
  int Pitch = 0;
  std::uint8_t* pBits = nullptr;
};

// A texture whose level 0 the CPU can lock over a rectangle, write and unlock.
class ILockableTexture {
public:
  virtual ~ILockableTexture() = default;
  virtual bool LockRect(int left, int top, int right, int bottom, LockedRect& locked) = 0;
  virtual void UnlockRect() = 0;
};

}  // namespace Platform
