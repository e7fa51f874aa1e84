#pragma once
#include <memory>
#include <mutex>

#include "platform/gl/GraphicsDevice.h"
#include "platform/movie/VideoRenderer.h"

namespace Drawing {

// The movie graph's video renderer: accepts 24-bit RGB video only, makes the movie
// texture on the graphics device at the first connection and copies every picture into
// it on the streaming thread, inside the frame lock of the object that shows the movie.
// The streaming thread only writes the texture's CPU copy; the device uploads it when
// the owner draws the board, on the main thread inside the same lock.
class MovieWriter : public Platform::VideoRenderer {
public:
  Platform::MediaResult CheckMediaType(const Platform::MediaType* type) override;
  // Makes the texture at the video's size; Fail, with no texture, when there is no
  // device or the device refuses that size.
  Platform::MediaResult SetMediaType(const Platform::MediaType& type) override;
  // Always Ok; a picture that does not fit the texture is dropped.
  Platform::MediaResult DoRenderSample(const Platform::MediaSample& sample) override;

  Platform::PixelFormat format = Platform::PixelFormat::Unknown;
  int width = 0;
  int height = 0;
  int sourceStride = 0;
  Platform::GraphicsDevice* device = nullptr;
  // Shared with the board that shows it, so that it outlives any picture being copied.
  std::shared_ptr<Platform::DeviceTexture> texture;
  // The showing object's frame lock; when none was given, the writer's own.
  std::mutex* lock = nullptr;

private:
  std::mutex ownLock;
};

}  // namespace Drawing
