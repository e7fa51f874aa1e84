#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "graphics/MovieWriter.h"
#include "platform/movie/MovieDecoder.h"

namespace Drawing {

// Plays one movie file into a texture. The showing object sets `lock` to its frame
// lock before `Open`, takes the texture from `filter` into a board sharing it, sets the
// volume through `basicAudio`, starts with `mediaControl` and draws the board inside
// `lock`.
// `Close` (also run by the destructor) stops and joins the streaming thread, so it
// must run before the showing object destroys its lock, and never while that lock is
// held.
class MovieRenderer {
public:
  MovieRenderer() = default;
  virtual ~MovieRenderer();
  MovieRenderer(const MovieRenderer&) = delete;
  MovieRenderer& operator=(const MovieRenderer&) = delete;

  // `path` is cp932. True when the graph was built, even when the video found no
  // connection (the writer then has no texture).
  bool Open(Platform::GraphicsDevice* device, const std::string& path);
  // Reads the file that an Open of `path` will play, on any thread and before the device
  // exists, so that the Open finds it read; silent, Open says what went wrong.
  static void OpenAhead(const std::string& path);
  void Close();

  int width = 0;
  int height = 0;
  int stride = 0;
  Platform::GraphicsDevice* device = nullptr;
  std::mutex* lock = nullptr;
  std::unique_ptr<Platform::MovieDecoder> graph;
  Platform::IMediaControl* mediaControl = nullptr;
  Platform::IMediaPosition* mediaPosition = nullptr;
  Platform::IMediaEvent* mediaEvent = nullptr;
  Platform::IBasicAudio* basicAudio = nullptr;
  std::shared_ptr<MovieWriter> filter;
};

}  // namespace Drawing
