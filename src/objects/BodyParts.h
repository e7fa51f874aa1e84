#pragma once
#include <string>
#include <vector>

#include "objects/Board.h"

namespace Objects {

// One exchangeable part of a character's picture: an expression, a pair of eyes, a
// cheek colouring or a mouth, each frame a rectangle of the character's sheet.
class BodyParts {
public:
  virtual ~BodyParts() = default;

  std::string name;
  // Where the frames go in the assembled picture, from its top-left corner.
  int x = 0;
  int y = 0;
  std::vector<Board> frames;
};

}  // namespace Objects
