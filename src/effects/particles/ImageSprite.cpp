#include "effects/particles/ImageSprite.h"

#include "effects/Effect.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {

ImageSprite::ImageSprite(int width, int height, const std::string& path) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (boards && !path.empty()) board = boards->CreateBoard(width, height, path);
}

ImageSprite::~ImageSprite() {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
}

void ImageSprite::Show(int left, int top) {
  if (!board) return;
  board->x = left;
  board->y = top;
  board->rotationX = board->rotationY = 0.0f;
  board->rotationZ = angle;
  board->scale = scale;
  SetBoardAlpha(*board, alpha);
}

void ImageSprite::Draw() {
  if (board) board->Draw(nullptr);
}

}  // namespace Effects
