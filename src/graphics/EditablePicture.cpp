/*
 * Turns an image file into a board whose own texture holds the decoded pixels. The file is decoded
 * at its own size, a board of that size is made, and the pixels are copied into the board's locked
 * texture.
 */
#include "graphics/EditablePicture.h"

#include <cstring>

#include "graphics/ImageFile.h"
#include "graphics/TextureBoardManager.h"

namespace Drawing {

bool FillEditablePixels(Platform::DeviceTexture& texture, const std::uint8_t* pixels) {
  int pitch = 0;
  std::uint8_t* bits = texture.Lock(pitch);
  if (!bits) return false;
  // Copies pitch × height bytes in one block, so the source pixels must be laid out with the
  // texture's own row pitch.
  std::memcpy(bits, pixels, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(texture.Height()));
  texture.Unlock();
  return true;
}

TextureBoard* CreateEditableBoardFromImage(const std::string& path) {
  auto* boards = TextureBoardManager::GetInstance();
  Platform::Image image;
  Platform::ImageInfo info;
  if (!boards || !DecodeImageFile(path, ImagesFromPacks(), image, info)) return nullptr;
  TextureBoard* board = boards->CreateBoardFromMemory(image.width, image.height, image.width, image.height);
  if (!board) return nullptr;
  if (!FillEditablePixels(*board->texture->d3dTexture, image.pixels.data())) {
    // The board is released when the fill fails, so no empty board is left with the manager.
    boards->ReleaseBoard(board);
    return nullptr;
  }
  board->texture->imageInfo = info;
  return board;
}

}  // namespace Drawing
