#pragma once
#include <atomic>

#include "platform/movie/MediaType.h"

namespace Platform {

// Base of a video renderer in the movie graph. The graph offers it the video's media
// type while the graph is built, then hands it every picture on the streaming thread.
// The end-of-stream state is set by the graph when the last picture's time has passed
// and cleared when the position is set; the movie's owner polls it on its own thread.
class VideoRenderer {
public:
  VideoRenderer() = default;
  virtual ~VideoRenderer() = default;
  VideoRenderer(const VideoRenderer&) = delete;
  VideoRenderer& operator=(const VideoRenderer&) = delete;

  virtual MediaResult CheckMediaType(const MediaType* type) = 0;
  virtual MediaResult SetMediaType(const MediaType& type) = 0;
  virtual MediaResult DoRenderSample(const MediaSample& sample) = 0;

  bool IsEndOfStream() const { return endOfStream.load(); }
  void NotifyEndOfStream() { endOfStream.store(true); }
  void ResetEndOfStream() { endOfStream.store(false); }

private:
  std::atomic<bool> endOfStream{false};
};

}  // namespace Platform
