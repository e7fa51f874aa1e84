#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "objects/Object.h"

namespace Objects {

// A sheet of equal cells shown one after another for times in milliseconds on the
// engine clock, described by a ".frm" file of the texture folder's "Animation\"; effects
// use it for sprites that play once or loop.
class StopMotionAnimation : public Object {
public:
  enum PlayMode : int { Stopped = 0, Loop = 1, Once = 2 };

  StopMotionAnimation() = default;
  ~StopMotionAnimation() override;

  // Steps to the next frame once the current one has been shown for its time; a `Once`
  // animation ends stopped on frame 0.
  void Update() override;
  using Object::Draw;
  // The current cell with the board's own colours and alpha.
  void Draw(const Platform::Matrix* parent) override;

  // Reads "Animation\<name>.frm" and makes a board of one cell over its sheet; 1 when
  // both were made. A refused file leaves the animation as it was.
  int Load(const std::string& name);
  // 1 when the file was read whole and makes sense; `imagePath` is the sheet's full path.
  int ReadFrameFile(const std::string& name, std::string& imagePath);
  // Shows the cell of a frame, counted along the rows of the picture's part of the sheet;
  // a cell past the picture's last row leaves the cell shown before.
  void SetCell(int frame);

  int sheetWidth = 0;
  int sheetHeight = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  // Milliseconds each frame shows.
  std::vector<int> durations;
  // The cell each frame record names; the cell drawn follows the frame's place.
  std::vector<int> cells;
  int frameCount = 0;
  int frameIndex = 0;
  int playMode = Stopped;
  // The engine clock at the last frame change; owners set it when they start.
  std::uint32_t lastChange = 0;
  int flipVertical = 0;
  // Wins over `flipVertical`.
  int flipHorizontal = 0;
  Drawing::TextureBoard* board = nullptr;
  // A position owning effects keep for the board.
  int boardX = 0;
  int boardY = 0;
};

}  // namespace Objects
