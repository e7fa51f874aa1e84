#pragma once
#include <mutex>
#include <string>

#include "graphics/MovieRenderer.h"
#include "objects/Object.h"

namespace Objects {

// A movie shown as an object: a board of the game size on the movie texture, which the
// streaming thread writes inside `lock` and the main thread draws inside it. The movie's
// own sound track is silent. The caller starts the playback and chooses `loop`.
class MovieBoard : public Object {
public:
  MovieBoard() = default;
  // Stops and joins the streaming before the board and its texture go.
  ~MovieBoard() override;

  // Opens `path` + ".dat" (the movie folder + name); nothing for an empty path. Without a
  // movie that plays into a texture the object keeps no board and shows nothing.
  void Open(const std::string& path);

  void Release() override;
  // Starts a looping movie again from the beginning once it has reached its stop time.
  void Update() override;
  // Inside a layout a movie board is not drawn.
  void Draw(const Platform::Matrix*) override {}
  // The board at the screen's top-left corner, whatever the object's position, offsets,
  // alpha and colours.
  void Draw() override;

  Drawing::TextureBoard* board = nullptr;
  std::mutex lock;
  Drawing::MovieRenderer renderer;
  int loop = 0;
};

}  // namespace Objects
