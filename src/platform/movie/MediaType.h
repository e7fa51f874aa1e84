#pragma once
#include <cstddef>
#include <cstdint>

namespace Platform {

// A stream's media type as the movie graph offers it to a renderer.
enum class MajorType { Video, Audio };
enum class SubType { RGB24, RGB32, PCM };
enum class FormatType { VideoInfo, VideoInfo2, WaveFormatEx };

struct MediaType {
  MajorType majorType = MajorType::Video;
  SubType subType = SubType::RGB24;
  FormatType formatType = FormatType::VideoInfo;
  // The bitmap header of the video information: the picture's size in pixels.
  int width = 0;
  int height = 0;
};

// One decoded picture: bottom-up BGR24 rows, each padded to a multiple of 4 bytes.
struct MediaSample {
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
};

// What a renderer answers the graph.
enum class MediaResult { Ok, Fail, Pointer };

}  // namespace Platform
