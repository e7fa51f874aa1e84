#include "graphics/MovieWriter.h"

#include "graphics/MovieFrameCopy.h"

namespace Drawing {

using Platform::MediaResult;

MediaResult MovieWriter::CheckMediaType(const Platform::MediaType* type) {
  if (!type) return MediaResult::Pointer;
  bool accepted = type->majorType == Platform::MajorType::Video && type->subType == Platform::SubType::RGB24 &&
                  type->formatType == Platform::FormatType::VideoInfo;
  return accepted ? MediaResult::Ok : MediaResult::Fail;
}

MediaResult MovieWriter::SetMediaType(const Platform::MediaType& type) {
  if (texture) return MediaResult::Ok;
  if (type.width <= 0 || type.height <= 0 || !device) return MediaResult::Fail;
  std::shared_ptr<LockableTexture> made = device(type.width, type.height);
  if (!made || made->GetWidth() < type.width || made->GetHeight() < type.height) return MediaResult::Fail;
  texture = std::move(made);
  width = type.width;
  height = type.height;
  sourceStride = SourceStride(width);
  return MediaResult::Ok;
}

MediaResult MovieWriter::DoRenderSample(const Platform::MediaSample& sample) {
  std::lock_guard<std::mutex> guard(lock ? *lock : ownLock);
  if (!texture) return MediaResult::Ok;
  FrameDestination destination;
  if (!texture->LockRect(destination.bits, destination.pitch)) return MediaResult::Ok;
  destination.width = texture->GetWidth();
  destination.height = texture->GetHeight();
  CopyMovieFrame(sample, width, height, destination);
  texture->UnlockRect();
  return MediaResult::Ok;
}

}  // namespace Drawing
