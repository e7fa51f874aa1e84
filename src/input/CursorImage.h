#pragma once

namespace Input {

// What the cursor needs of one of its pictures: a place and a draw. The board object that
// shows a cursor image file provides it.
class CursorImage {
public:
  virtual ~CursorImage() = default;
  // Top-left corner at the pointer.
  virtual void SetPosition(int x, int y) = 0;
  virtual void Draw() = 0;
  virtual void Release() = 0;
};

}  // namespace Input
