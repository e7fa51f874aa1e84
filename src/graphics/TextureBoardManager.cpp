#include "graphics/TextureBoardManager.h"

#include <algorithm>

#include "graphics/DirectXGraphics.h"
#include "graphics/TextureException.h"

namespace Drawing {
namespace {

constexpr const char* kLoadFailed = "TextureException: load texture failed.";
constexpr const char* kCaptureFailed = "TextureException: load backbuffer texture failed.";

}  // namespace

TextureBoardManager::~TextureBoardManager() { DeleteAllBoards(); }

std::shared_ptr<Texture> TextureBoardManager::FindByPath(const std::string& path) const {
  for (const auto& board : boards)
    if (board->texture && board->texture->path == path) return board->texture;
  return nullptr;
}

std::shared_ptr<Texture> TextureBoardManager::LoadShared(const std::string& path,
                                                         bool (Texture::*load)(const std::string&)) {
  if (auto shared = FindByPath(path)) return shared;
  auto texture = std::make_shared<Texture>();
  if (!((*texture).*load)(path)) throw TextureException(kLoadFailed, path);
  return texture;
}

std::shared_ptr<Texture> TextureBoardManager::GetTextureFromFile(const std::string& path) {
  return LoadShared(path, &Texture::LoadFromFile);
}

std::shared_ptr<Texture> TextureBoardManager::GetTexture(const std::string& path) {
  return LoadShared(path, &Texture::Load);
}

std::shared_ptr<Texture> TextureBoardManager::GetTextureForDirect3DTexture(
    const std::shared_ptr<Platform::DeviceTexture>& d3dTexture) {
  if (!d3dTexture) throw TextureException(kLoadFailed, "");
  for (const auto& board : boards)
    if (board->texture && board->texture->d3dTexture == d3dTexture) return board->texture;
  auto texture = std::make_shared<Texture>();
  texture->d3dTexture = d3dTexture;
  return texture;
}

std::shared_ptr<Texture> TextureBoardManager::CreateBlankTexture(int width, int height) {
  auto texture = std::make_shared<Texture>();
  if (!texture->CreateBlank(width, height)) throw TextureException(kLoadFailed, "");
  return texture;
}

std::shared_ptr<Texture> TextureBoardManager::CreateScreenTexture(int alphaFormat) {
  auto texture = std::make_shared<Texture>();
  if (!texture->Capture(alphaFormat)) throw TextureException(kCaptureFailed, "");
  return texture;
}

TextureBoard* TextureBoardManager::Keep(std::unique_ptr<TextureBoard> board, bool succeeded) {
  if (!succeeded) return nullptr;
  boards.push_back(std::move(board));
  return boards.back().get();
}

// Every step runs even when an earlier one failed; the results are combined.
TextureBoard* TextureBoardManager::CreateBlankBoard(int width, int height, int textureFlag) {
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->CreateVertex(width, height);
  if (textureFlag == 1) ok = board->SetBlankTexture(width, height) && ok;
  return Keep(std::move(board), ok);
}

TextureBoard* TextureBoardManager::CreateBoardWithTexture(int width, int height, const std::string& path) {
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->LoadTextureFromFile(width, height, path);
  return Keep(std::move(board), ok);
}

TextureBoard* TextureBoardManager::CreateBoard(int width, int height, const std::string& path) {
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->CreateVertex(width, height);
  ok = board->LoadTexture(path) && ok;
  return Keep(std::move(board), ok);
}

TextureBoard* TextureBoardManager::CreateBoardFromMemory(int width, int height, int textureWidth,
                                                         int textureHeight) {
  if (width == 0 || height == 0 || textureWidth == 0 || textureHeight == 0) return nullptr;
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->CreateVertex(width, height);
  ok = board->SetBlankTexture(textureWidth, textureHeight) && ok;
  return Keep(std::move(board), ok);
}

TextureBoard* TextureBoardManager::CreateBoardSharingTexture(
    int width, int height, int textureWidth, int textureHeight,
    const std::shared_ptr<Platform::DeviceTexture>& d3dTexture) {
  if (!d3dTexture) return nullptr;
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->CreateVertex(width, height);
  ok = board->AttachTexture(d3dTexture) && ok;
  if (board->texture) {
    board->texture->width = textureWidth;
    board->texture->height = textureHeight;
  }
  return Keep(std::move(board), ok);
}

TextureBoard* TextureBoardManager::CreateScreenBoard(int alphaFormat) {
  auto* graphics = DirectXGraphics::GetInstance();
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->CreateVertex(graphics ? graphics->gameWidth : 0, graphics ? graphics->gameHeight : 0);
  ok = board->SetScreenTexture(alphaFormat) && ok;
  return Keep(std::move(board), ok);
}

TextureBoard* TextureBoardManager::CloneBoard(const TextureBoard* source) {
  if (!source || !source->texture || !source->texture->d3dTexture) return nullptr;
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->CreateVertex(source->vertex ? source->vertex->width : 0,
                                source->vertex ? source->vertex->height : 0);
  ok = board->AttachTexture(source->texture->d3dTexture) && ok;
  return Keep(std::move(board), ok);
}

TextureBoard* TextureBoardManager::CreateBoardFromImage(const std::string& path) {
  auto board = std::make_unique<TextureBoard>();
  bool ok = board->LoadTexture(path);
  if (ok) ok = board->CreateVertex(board->texture->width, board->texture->height);
  return Keep(std::move(board), ok);
}

void TextureBoardManager::ReleaseBoard(TextureBoard* board) {
  if (!board) return;
  auto owned = std::find_if(boards.begin(), boards.end(), [board](const auto& held) { return held.get() == board; });
  if (owned == boards.end()) return;
  std::unique_ptr<TextureBoard> released = std::move(*owned);
  boards.erase(owned);
}

void TextureBoardManager::DeleteAllBoards() { boards.clear(); }

}  // namespace Drawing
