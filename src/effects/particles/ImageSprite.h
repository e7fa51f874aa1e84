#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Drawing {
class TextureBoard;
}

namespace Effects {

// A moving picture of an effect. It owns its board, which goes back to the board manager
// with the sprite. A picture that cannot be loaded leaves the board null (the board
// factory logged why): the sprite still runs its steps, so its effect keeps its timeline,
// and shows nothing.
class ImageSprite {
public:
  ImageSprite() = default;
  // A sprite over a new board of that size showing the picture at `path`.
  ImageSprite(int width, int height, const std::string& path);
  ~ImageSprite();
  ImageSprite(const ImageSprite&) = delete;
  ImageSprite& operator=(const ImageSprite&) = delete;

  // Writes the board's top-left corner, its turn `angle`, its `scale` and its alpha.
  void Show(int left, int top);
  // A frame of a floating picture: moved by its speeds, turned by 0.01 (once past 360, back
  // by 360), shown centred on its position in a square frame of `frameSize`.
  void Drift(int frameSize);
  // A step of a fade: `alpha` moves by `step` towards `limit`; true, with `alpha` at the
  // limit, once it has reached it.
  bool FadeIn(float step, float limit);
  bool FadeOut(float step);
  void Draw();

  Drawing::TextureBoard* board = nullptr;
  // The centre for moving pictures, the top-left corner for pictures that stay.
  int x = 0;
  int y = 0;
  // Pixels per frame; a moved position is truncated towards zero.
  float speedX = 0.0f;
  float speedY = 0.0f;
  float angle = 0.0f;
  float scale = 1.0f;
  // Where a growing picture stops growing (a shrinking one, shrinking).
  float maxScale = 1.0f;
  float alpha = 0.0f;
  int delay = 0;
  // What each value means is the effect's.
  int state = 0;
};

// Owned sprites in creation order.
using ImageSprites = std::vector<std::unique_ptr<ImageSprite>>;

}  // namespace Effects
