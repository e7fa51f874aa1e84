#pragma once
#include <memory>
#include <string>
#include <vector>

#include "graphics/Texture.h"
#include "graphics/TextureBoard.h"
#include "util/Singleton.h"

namespace Drawing {

// Creates and owns every board, and shares textures between boards: a board asking for an
// image path that a living board already shows gets that board's texture.
class TextureBoardManager : public Utility::Singleton<TextureBoardManager> {
public:
  ~TextureBoardManager() override;

  // Texture getters: a shared texture, or a thrown TextureException.
  std::shared_ptr<Texture> GetTextureFromFile(const std::string& path);
  std::shared_ptr<Texture> GetTexture(const std::string& path);
  std::shared_ptr<Texture> GetTextureForDirect3DTexture(const std::shared_ptr<Platform::DeviceTexture>& d3dTexture);
  std::shared_ptr<Texture> CreateBlankTexture(int width, int height);
  std::shared_ptr<Texture> CreateScreenTexture(int alphaFormat);

  // Board factories: a new board kept by the manager, or null with nothing kept.
  TextureBoard* CreateBlankBoard(int width, int height, int textureFlag);
  TextureBoard* CreateBoardWithTexture(int width, int height, const std::string& path);
  TextureBoard* CreateBoard(int width, int height, const std::string& path);
  TextureBoard* CreateBoardFromMemory(int width, int height, int textureWidth, int textureHeight);
  TextureBoard* CreateBoardSharingTexture(int width, int height, int textureWidth, int textureHeight,
                                          const std::shared_ptr<Platform::DeviceTexture>& d3dTexture);
  TextureBoard* CreateScreenBoard(int alphaFormat);
  TextureBoard* CloneBoard(const TextureBoard* board);
  TextureBoard* CreateBoardFromImage(const std::string& path);

  void ReleaseBoard(TextureBoard* board);
  void DeleteAllBoards();

  // In creation order.
  std::vector<std::unique_ptr<TextureBoard>> boards;

private:
  std::shared_ptr<Texture> FindByPath(const std::string& path) const;
  std::shared_ptr<Texture> LoadShared(const std::string& path, bool (Texture::*load)(const std::string&));
  TextureBoard* Keep(std::unique_ptr<TextureBoard> board, bool succeeded);
};

}  // namespace Drawing
