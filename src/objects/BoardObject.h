#pragma once
#include <string>

#include "objects/Board.h"
#include "objects/Object.h"

namespace Objects {

// A rectangle cut from a sheet image: the boards of layouts, and the pictures scenes
// and effects place directly.
class BoardObject : public Object {
public:
  BoardObject() = default;
  // Gives the board back to the board manager.
  ~BoardObject() override;

  int GetWidth() const override { return rect.width; }
  int GetHeight() const override { return rect.height; }
  // A board of the rectangle's size over texture folder + `image`, showing the
  // rectangle; without one the object draws nothing.
  void Initialize() override;
  using Object::Draw;
  // Standard transform, corner colours and alpha.
  void Draw(const Platform::Matrix* parent) override;

  // Relative to the texture folder; layout boards name "UI\\" + file.
  std::string image;
  Board rect;
  Drawing::TextureBoard* board = nullptr;
};

}  // namespace Objects
