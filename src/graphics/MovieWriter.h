#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include "platform/LockableTexture.h"
#include "platform/VideoRenderer.h"

namespace Drawing {

// The device's texture creation as the movie writer uses it: a texture of exactly that
// size, one level, A8R8G8B8; null when it cannot be made. The writer locks and unlocks
// it on the movie's streaming thread, always inside the owner's frame lock.
using TextureMaker = std::function<std::shared_ptr<Platform::ILockableTexture>(int width, int height)>;

// The movie graph's video renderer: accepts 24-bit RGB video only, makes the movie
// texture at the first connection and copies every picture into it on the streaming
// thread, inside the frame lock of the object that shows the movie.
class MovieWriter : public Platform::VideoRenderer {
public:
  Platform::MediaResult CheckMediaType(const Platform::MediaType* type) override;
  // Makes the texture at the video's size; Fail, with no texture, when that size
  // cannot be made.
  Platform::MediaResult SetMediaType(const Platform::MediaType& type) override;
  // Always Ok; a picture that does not fit the texture is dropped.
  Platform::MediaResult DoRenderSample(const Platform::MediaSample& sample) override;

  int width = 0;
  int height = 0;
  int sourceStride = 0;
  TextureMaker device;
  // Shared with the board that shows it, so that it outlives any picture being copied.
  std::shared_ptr<Platform::ILockableTexture> texture;
  // The showing object's frame lock; when none was given, the writer's own.
  std::mutex* lock = nullptr;

private:
  std::mutex ownLock;
};

}  // namespace Drawing
