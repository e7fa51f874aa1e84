#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gl/GraphicsTypes.h"
#include "platform/gl/LockableTexture.h"

namespace Platform {

class GlContext;

// A texture of one level and an exact size. Textures the CPU edits keep a copy of their
// pixels, which Unlock uploads again. A render target also carries the framebuffer that
// draws into it.
//
// Its stamp names the texture and its pixels: no two textures share one, and every
// upload takes a new one, so recorded draws that name a stamp show the pixels it had.
// A render target keeps its stamp while draws change it; the draws themselves say what
// it holds.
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
  std::uint64_t Stamp() const { return stamp; }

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
  // Copies every pixel, B, G, R, A rows top first; a render target without alpha reads
  // with alpha 255.
  bool Read(std::vector<std::uint8_t>& pixels) const;
  // Replaces every pixel.
  void Upload(const std::uint8_t* pixels);

  unsigned Name() const { return name; }
  unsigned Framebuffer() const { return framebuffer; }

  // The device's note of the last recorded draw that uses the texture: its frame and
  // its place in that frame's list, plus one.
  void NoteUse(std::uint64_t frame, std::size_t end) {
    useFrame = frame;
    useEnd = end;
  }
  bool UsedBy(std::uint64_t frame, std::size_t from) const { return useFrame == frame && useEnd > from; }

private:
  std::weak_ptr<GlContext> context;
  int width;
  int height;
  PixelFormat format;
  bool wantsFramebuffer;
  unsigned name = 0;
  unsigned framebuffer = 0;
  std::uint64_t stamp;
  std::uint64_t useFrame = 0;
  std::size_t useEnd = 0;
  std::vector<std::uint8_t> shadow;
  std::atomic<bool> dirty = false;
  bool uploaded = false;
};

}  // namespace Platform
