#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace Drawing {

// What the movie writer needs of the texture it fills: its size and level 0 locked for
// writing as A8R8G8B8 pixels (`bits`, `pitch` bytes per row); unlocking makes the new
// pixels the ones drawn. The writer locks and unlocks it on the movie's streaming
// thread, always inside the owner's frame lock.
class LockableTexture {
public:
  virtual ~LockableTexture() = default;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual bool LockRect(std::uint8_t*& bits, int& pitch) = 0;
  virtual void UnlockRect() = 0;
};

// The device's texture creation as the movie writer uses it: a texture of exactly that
// size, one level, A8R8G8B8; null when it cannot be made.
using TextureMaker = std::function<std::shared_ptr<LockableTexture>(int width, int height)>;

}  // namespace Drawing
