/*
 * Implements the video end of the movie graph. CheckMediaType admits only RGB24 video with a
 * video-info format. SetMediaType makes the A8R8G8B8 texture once, at the first accepted type.
 * DoRenderSample then copies each sample into that texture under the frame lock.
 */
#include "graphics/MovieWriter.h"

#include "graphics/MovieFrameCopy.h"
#include "platform/system/StartupTrace.h"

namespace Drawing {

using Platform::MediaResult;

MediaResult MovieWriter::CheckMediaType(const Platform::MediaType* type) {
  if (!type) return MediaResult::Pointer;
  bool accepted = type->majorType == Platform::MajorType::Video && type->subType == Platform::SubType::RGB24 &&
                  type->formatType == Platform::FormatType::VideoInfo;
  return accepted ? MediaResult::Ok : MediaResult::Fail;
}

MediaResult MovieWriter::SetMediaType(const Platform::MediaType& type) {
  // Later type changes keep the first texture and its size.
  if (texture) return MediaResult::Ok;
  if (type.width <= 0 || type.height <= 0 || !device) return MediaResult::Fail;
  Platform::DeviceResult result;
  texture = device->CreateTexture(type.width, type.height, Platform::PixelFormat::A8R8G8B8, false, result);
  if (!texture) return MediaResult::Fail;
  // The format that was actually made is kept, and samples are copied only when it is A8R8G8B8.
  format = texture->Format();
  width = type.width;
  height = type.height;
  sourceStride = SourceStride(width);
  return MediaResult::Ok;
}

MediaResult MovieWriter::DoRenderSample(const Platform::MediaSample& sample) {
  // When the owner gave no lock, the writer's own mutex serialises the copies.
  std::lock_guard<std::mutex> guard(lock ? *lock : ownLock);
  // The result is Ok even without a texture, so streaming goes on.
  if (!texture) return MediaResult::Ok;
  Platform::LockedRect locked;
  if (!texture->LockRect(0, 0, width, height, locked)) return MediaResult::Ok;
  if (format == Platform::PixelFormat::A8R8G8B8)
    CopyMovieFrame(sample, width, height, FrameDestination{locked.pBits, locked.Pitch, width, height});
  texture->UnlockRect();
  Platform::MarkStartupStep("first-movie-frame");
  return MediaResult::Ok;
}

}  // namespace Drawing
