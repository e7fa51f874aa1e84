#include "objects/ColorBoard.h"

#include "graphics/TextureBoard.h"

namespace Objects {

ColorBoard::~ColorBoard() { ReleaseBoard(board); }

void ColorBoard::Release() { ReleaseBoard(board); }

// A board faded out stays in its fading state until it is deleted.
void ColorBoard::Update() {
  if (StepBoardFade(board, fadeState, kFadeStep)) QueueRemoval();
}

void ColorBoard::Draw(const Platform::Matrix* parent) {
  if (!board) return;
  const Platform::Matrix matrix = DrawMatrix(parent);
  board->Draw(&matrix);
}

}  // namespace Objects
