#pragma once
#include <mutex>
#include <string>

#include "graphics/MovieRenderer.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

// A movie shown over the whole game picture: the renderer streams its pictures into a
// texture that a board of the game size shows. The streaming thread copies each picture
// inside `lock`, and the board is drawn inside it, so no picture is drawn half copied.
class ScreenMovie {
public:
  ScreenMovie() = default;
  // Closes first: the streaming thread is joined before the lock and the texture go.
  ~ScreenMovie();
  ScreenMovie(const ScreenMovie&) = delete;
  ScreenMovie& operator=(const ScreenMovie&) = delete;

  // Opens movie folder + name + ".dat" at `volume` (hundredths of a decibel) and starts
  // it; false, logged, when the file cannot be played.
  bool Play(const std::string& movieName, long volume);
  // Reads the file of a movie that a Play will start soon, on any thread and before the
  // graphics device exists; silent, Play says what went wrong.
  static void OpenAhead(const std::string& movieName);
  // True once the movie has played to its end.
  bool Ended();
  // True when every picture due on the engine clock has been handed over (or nothing
  // plays): what is drawn then follows the clock alone.
  bool IsCaughtUp();
  void Draw();
  // Stops and joins the streaming, then gives the board back.
  void Close();

private:
  // Declared before the renderer, so that it outlives the streaming thread.
  std::mutex lock;
  Drawing::MovieRenderer renderer;
  Drawing::TextureBoard* board = nullptr;
};

}  // namespace Scenes
