/*
 * Wraps one OpenGL texture, plus a framebuffer for a render target, tied to a weakly held context
 * that every call checks first. CPU edits go through a shadow copy: Lock creates or fills it,
 * Unlock sets `dirty`, and FlushPixels uploads it. Upload gives each new picture a fresh stamp and
 * tells the context whether it is opaque. Before the texture is read, replaced or deleted, the
 * context carries out the recorded draws that use it, so those draws see their pixels.
 */
#include "platform/gl/DeviceTexture.h"

#include "platform/gl/GlContext.h"
#include "platform/gl/GlFunctions.h"

namespace Platform {
using namespace Gl;
namespace {

std::uint64_t NextStamp() {
  static std::atomic<std::uint64_t> last{0};
  // Pre-increment starts stamps at 1, which leaves 0 free to mean "no texture" in draw keys.
  return ++last;
}

// Stops at the first pixel that is not opaque.
bool AllOpaque(const std::uint8_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (pixels[i * 4 + 3] != 255) return false;
  return true;
}

}  // namespace

DeviceTexture::DeviceTexture(std::weak_ptr<GlContext> context, int width, int height, PixelFormat format,
                             bool renderTarget)
    : context(std::move(context)),
      width(width),
      height(height),
      format(format),
      wantsFramebuffer(renderTarget),
      stamp(NextStamp()) {}

DeviceTexture::~DeviceTexture() {
  // Without the context its objects went with it.
  auto owner = context.lock();
  if (!owner) return;
  owner->CarryOutDrawsUsing(*this);
  owner->ForgetTexture(*this);
  owner->MakeCurrent();
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (name) glDeleteTextures(1, &name);
}

DeviceResult DeviceTexture::Allocate() {
  auto owner = context.lock();
  GLint maxSize = 0;
  if (owner) {
    owner->MakeCurrent();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  }
  // Without a context `maxSize` stays 0, so every size is rejected. A texture 5000 wide on a
  // context whose limit is 4096 is refused the same way.
  if (!owner || width <= 0 || height <= 0 || width > maxSize || height > maxSize) return DeviceResult::InvalidCall;
  ClearErrors();
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling a format without alpha then reads alpha as one, whatever byte is stored.
  if (format == PixelFormat::X8R8G8B8) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  if (glGetError() == GL_OUT_OF_MEMORY) return DeviceResult::OutOfVideoMemory;
  if (!wantsFramebuffer) return DeviceResult::Ok;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return status == GL_FRAMEBUFFER_COMPLETE ? DeviceResult::Ok : DeviceResult::Fail;
}

std::uint8_t* DeviceTexture::Lock(int& pitch) {
  pitch = width * 4;
  auto owner = context.lock();
  // Render targets have no CPU copy; their pixels come only from draws.
  if (!owner || !name || framebuffer) return nullptr;
  // A texture never uploaded starts as zeros without touching GL. One uploaded before is read back
  // from GL to fill the copy.
  if (shadow.empty() && !uploaded) shadow.assign(static_cast<std::size_t>(width) * height * 4, 0);
  if (shadow.empty() && !Read(shadow)) return nullptr;
  return shadow.data();
}

bool DeviceTexture::Read(std::vector<std::uint8_t>& pixels) const {
  if (!shadow.empty()) {
    pixels = shadow;
    return true;
  }
  auto owner = context.lock();
  if (!owner || !name) return false;
  owner->CarryOutDrawsUsing(*this);
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  owner->MakeCurrent();
  ClearErrors();
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  // What a target without alpha stores there depends on how its pixels were drawn.
  if (framebuffer && format == PixelFormat::X8R8G8B8)
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

bool DeviceTexture::LockRect(int left, int top, int right, int bottom, LockedRect& locked) {
  if (left < 0 || top < 0 || left > right || top > bottom || right > width || bottom > height) return false;
  int pitch = 0;
  std::uint8_t* bits = Lock(pitch);
  if (!bits) return false;
  locked.Pitch = pitch;
  // Example: width 100 gives pitch 400, and a rectangle at left 2, top 3 starts 3 * 400 + 2 * 4 =
  // 1208 bytes in.
  locked.pBits = bits + static_cast<std::size_t>(top) * pitch + static_cast<std::size_t>(left) * 4;
  return true;
}

void DeviceTexture::FlushPixels() {
  // The exchange reads and clears the flag in one step, so an Unlock that comes after it marks the
  // copy again for the next flush.
  if (dirty.exchange(false) && !shadow.empty()) Upload(shadow.data());
}

void DeviceTexture::Upload(const std::uint8_t* pixels) {
  auto owner = context.lock();
  if (!owner || !name || !pixels) return;
  owner->CarryOutDrawsUsing(*this);
  // Pixels from elsewhere also replace the copy, so a later Lock sees them.
  if (!shadow.empty() && pixels != shadow.data()) shadow.assign(pixels, pixels + shadow.size());
  uploaded = true;
  stamp = NextStamp();
  owner->NoteUpload(*this, format == PixelFormat::X8R8G8B8 || AllOpaque(pixels, static_cast<std::size_t>(width) * height));
  owner->MakeCurrent();
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace Platform
