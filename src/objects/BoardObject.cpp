/*
 * Makes the object's board over its image in the texture folder, cut to its rectangle, and draws
 * it with the object's transform and colours.
 */
#include "objects/BoardObject.h"

#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"

namespace Objects {

BoardObject::~BoardObject() { ReleaseBoard(board); }

void BoardObject::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = IO::ContentPath(IO::Texture, image);
  // Without a board manager or a usable path, the existing board is kept as it is.
  if (!boards || path.empty()) return;
  ReleaseBoard(board);
  board = boards->CreateBoard(rect.width, rect.height, path);
  if (board) board->SetSourceRect(rect.x, rect.y);
}

void BoardObject::Draw(const Platform::Matrix* parent) {
  if (!board) return;
  const Platform::Matrix matrix = DrawMatrix(parent);
  ApplyColours(*board);
  board->Draw(&matrix);
}

}  // namespace Objects
