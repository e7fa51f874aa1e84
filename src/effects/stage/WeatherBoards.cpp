#include "effects/stage/WeatherBoards.h"

#include "effects/Effect.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {

Drawing::TextureBoard* CreateEffectBoard(int width, int height, const std::string& folder, const std::string& file) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath(folder, file);
  return boards && !path.empty() ? boards->CreateBoard(width, height, path) : nullptr;
}

Drawing::TextureBoard* CreateEffectBoardFromImage(const std::string& folder, const std::string& file) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath(folder, file);
  return boards && !path.empty() ? boards->CreateBoardFromImage(path) : nullptr;
}

Drawing::TextureBoard* CreateScreenColourBoard(unsigned colour) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (!boards || !graphics) return nullptr;
  Drawing::TextureBoard* board = boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0);
  SetCornerColours(board, colour);
  return board;
}

void PlaceBoard(Drawing::TextureBoard* board, int x, int y) {
  if (!board) return;
  board->x = x;
  board->y = y;
}

void SetUpBoard(Drawing::TextureBoard* board, float scale, float alpha) {
  if (!board) return;
  board->scale = scale;
  board->rotationX = board->rotationY = board->rotationZ = 0.0f;
  SetBoardAlpha(*board, alpha);
}

void SetAlpha(Drawing::TextureBoard* board, float alpha) {
  if (board) SetBoardAlpha(*board, alpha);
}

void DrawBoard(Drawing::TextureBoard* board) {
  if (board) board->Draw(nullptr);
}

int BoardWidth(const Drawing::TextureBoard* board) { return board && board->vertex ? board->vertex->width : 0; }
int BoardHeight(const Drawing::TextureBoard* board) { return board && board->vertex ? board->vertex->height : 0; }

}  // namespace Effects
