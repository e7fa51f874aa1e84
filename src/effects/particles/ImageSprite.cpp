/*
 * Keeps one board per sprite and writes the sprite's position, turn, scale and alpha to it. The
 * fade steps touch only alpha. Show, Drift and Draw skip the board when it is null.
 */
#include "effects/particles/ImageSprite.h"

#include "effects/Effect.h"
#include "effects/EffectSupport.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {

ImageSprite::ImageSprite(int width, int height, const std::string& path) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // With no manager or with an empty path, the board stays null.
  if (boards && !path.empty()) board = boards->CreateBoard(width, height, path);
}

ImageSprite::~ImageSprite() {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
}

void ImageSprite::Show(int left, int top) {
  if (!board) return;
  board->x = left;
  board->y = top;
  // The X and Y turns are cleared, so only the Z turn shows.
  board->rotationX = board->rotationY = 0.0f;
  board->rotationZ = angle;
  board->scale = scale;
  SetBoardAlpha(*board, alpha);
}

void ImageSprite::Drift(int frameSize) {
  MoveBy(x, speedX);
  MoveBy(y, speedY);
  angle += 0.01f;
  if (angle > 360.0f) angle -= 360.0f;
  // With frameSize 64 and x at 300, the left edge is at 268.
  Show(x - frameSize / 2, y - frameSize / 2);
}

bool ImageSprite::FadeIn(float step, float limit) {
  alpha += step;
  // For example, alpha 250 with step 10 and limit 255 gives 260, which is clamped to 255, and the
  // fade reports done.
  if (alpha < limit) return false;
  alpha = limit;
  return true;
}

bool ImageSprite::FadeOut(float step) {
  alpha -= step;
  if (alpha > 0.0f) return false;
  alpha = 0.0f;
  return true;
}

void ImageSprite::Draw() {
  if (board) board->Draw(nullptr);
}

}  // namespace Effects
