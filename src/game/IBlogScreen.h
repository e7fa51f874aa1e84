#pragma once

namespace Scenes {

// The photo blog as the play screen opens it: on the pages of one route's character.
class IBlogScreen {
public:
  virtual ~IBlogScreen() = default;
  // 0, 1 or 2: the character of route 1, 2 or 3.
  virtual void SetCharacterIndex(int index) = 0;
};

}  // namespace Scenes
