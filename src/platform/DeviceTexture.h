#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GraphicsTypes.h"
#include "platform/LockableTexture.h"

namespace Platform {

class GlContext;

// A texture of one level and an exact size. Textures the CPU edits keep a copy of their
// pixels, which Unlock uploads again. A render target also carries the framebuffer that
// draws into it.
class DeviceTexture : public ILockableTexture {
public:
  DeviceTexture(std::weak_ptr<GlContext> context, int width, int height, PixelFormat format, bool renderTarget);
  ~DeviceTexture() override;
  DeviceTexture(const DeviceTexture&) = delete;
  DeviceTexture& operator=(const DeviceTexture&) = delete;

  // Allocates the texture; a GL failure maps onto the device results.
  DeviceResult Allocate();

  int Width() const { return width; }
  int Height() const { return height; }
  PixelFormat Format() const { return format; }
  bool IsRenderTarget() const { return framebuffer != 0; }

  // The pixels, B, G, R, A rows top first, `pitch` bytes a row; null for a render target.
  // Unlock only marks the copy changed; the device uploads it before the texture is next
  // drawn. A texture never filled reads as zeros and is locked without the device, so a
  // thread other than the device's may lock, fill and unlock it under its owner's lock.
  std::uint8_t* Lock(int& pitch);
  void Unlock() { dirty = true; }
  void FlushPixels();
  // The same over a rectangle of level 0: the bits point at its top-left pixel.
  bool LockRect(int left, int top, int right, int bottom, LockedRect& locked) override;
  void UnlockRect() override { Unlock(); }
  // Copies every pixel, B, G, R, A rows top first.
  bool Read(std::vector<std::uint8_t>& pixels) const;
  // Replaces every pixel.
  void Upload(const std::uint8_t* pixels);

  unsigned Name() const { return name; }
  unsigned Framebuffer() const { return framebuffer; }

private:
  std::weak_ptr<GlContext> context;
  int width;
  int height;
  PixelFormat format;
  bool wantsFramebuffer;
  unsigned name = 0;
  unsigned framebuffer = 0;
  std::vector<std::uint8_t> shadow;
  std::atomic<bool> dirty = false;
  bool uploaded = false;
};

}  // namespace Platform
