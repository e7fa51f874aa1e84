/*
 * Provides the behaviour all objects share: leaving the manager on deletion, the draw matrix built
 * from position plus offset, copying colours into a board, and helpers for queued removal, board
 * release and board fades.
 */
#include "objects/Object.h"

#include <algorithm>

#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "objects/ObjectManager.h"

namespace Objects {

Object::~Object() {
  // Forget takes the object out of the manager's layers without deleting it a second time.
  if (manager) manager->Forget(this);
}

void Object::Draw(const Platform::Matrix*) {}

void Object::Draw() { Draw(nullptr); }

Platform::Matrix Object::DrawMatrix(const Platform::Matrix* parent) const {
  const Platform::Matrix translation = Platform::Matrix::Translation(x + offsetX, y + offsetY, 0.0f);
  return parent ? *parent * translation : translation;
}

void Object::ApplyColours(Drawing::TextureBoard& board) const {
  if (!board.vertex) return;
  Drawing::Vertex& vertex = *board.vertex;
  vertex.colorLeftTop = colorLeftTop;
  vertex.colorLeftBottom = colorLeftBottom;
  vertex.colorRightTop = colorRightTop;
  vertex.colorRightBottom = colorRightBottom;
  // Only the low byte is kept: an alpha of 300 reaches the board as 44.
  vertex.alpha = static_cast<std::uint8_t>(alpha & 0xFF);
}

void Object::QueueRemoval() {
  if (manager) manager->QueueRemove(this);
}

void Object::ReleaseBoard(Drawing::TextureBoard*& board) {
  if (!board) return;
  // The caller's pointer is cleared even when no board manager exists.
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
  board = nullptr;
}

bool Object::StepBoardFade(Drawing::TextureBoard* board, int& fadeState, int step) {
  if (!board || !board->vertex) return false;
  int shown = board->vertex->alpha;
  // Fading in from 250 with step 10 gives 255 and sets the state to 0. Fading out from 5 gives 0
  // and returns true. In any other state the alpha is written back unchanged and the result is
  // false.
  if (fadeState == 1) {
    shown = std::min(shown + step, 255);
    if (shown == 255) fadeState = 0;
  } else if (fadeState == 2) {
    shown = std::max(shown - step, 0);
  }
  board->vertex->alpha = static_cast<std::uint8_t>(shown);
  return fadeState == 2 && shown == 0;
}

}  // namespace Objects
