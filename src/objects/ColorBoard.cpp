#include "objects/ColorBoard.h"

#include <algorithm>

#include "graphics/TextureBoard.h"

namespace Objects {

ColorBoard::~ColorBoard() { ReleaseBoard(board); }

void ColorBoard::Release() { ReleaseBoard(board); }

void ColorBoard::Update() {
  if (!board || !board->vertex) return;
  int shown = board->vertex->alpha;
  if (fadeState == FadingIn) {
    shown = std::min(shown + kFadeStep, 255);
    if (shown == 255) fadeState = Steady;
  } else if (fadeState == FadingOut) {
    shown = std::max(shown - kFadeStep, 0);
    if (shown == 0) QueueRemoval();
  }
  board->vertex->alpha = static_cast<std::uint8_t>(shown);
}

void ColorBoard::Draw(const Platform::Matrix* parent) {
  if (!board) return;
  const Platform::Matrix matrix = DrawMatrix(parent);
  board->Draw(&matrix);
}

}  // namespace Objects
