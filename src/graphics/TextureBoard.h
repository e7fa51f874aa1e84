#pragma once
#include <memory>
#include <string>

#include "graphics/Texture.h"
#include "graphics/Vertex.h"
#include "platform/gl/Matrix.h"

namespace Drawing {

enum BlendMode { Alpha = 0, Additive = 1, ReverseSubtract = 2 };

// The one drawable primitive: a quad at an integer position, scaled and rotated about its
// centre, blended in one of the three modes, showing a rectangle of a shared texture.
// Created and released only through the texture-board manager.
class TextureBoard {
public:
  virtual ~TextureBoard() = default;

  bool CreateVertex(int width, int height);
  // Takes a share of `shared`, dropping the previous one.
  void SetTexture(std::shared_ptr<Texture> shared);
  bool LoadTexture(const std::string& path);
  bool LoadTextureFromFile(int width, int height, const std::string& path);
  bool AttachTexture(std::shared_ptr<Platform::DeviceTexture> d3dTexture);
  bool SetBlankTexture(int width, int height);
  bool SetScreenTexture(int alphaFormat);

  void SetSourceRect(int x, int y);
  // A rectangle of another size, stretched or shrunk over the whole board.
  void SetSourceRect(int x, int y, int width, int height);
  void SetSourceRectFlippedV(int x, int y);
  void SetSourceRectFlippedH(int x, int y);

  // Null for no parent.
  void Draw(const Platform::Matrix* parent);

  // The board's texture for editing its pixels: a board that shares its texture, or shows
  // one that other requests for its path would get, first receives a private copy, so an
  // edit never shows on other boards.
  Texture* GetWritableTexture();

  int x = 0;
  int y = 0;
  float scale = 1.0f;
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  float rotationZ = 0.0f;
  int blendMode = Alpha;
  std::unique_ptr<Vertex> vertex;
  std::shared_ptr<Texture> texture;

private:
  // Texture coordinates of the four corners, right-top first.
  void SetCorners(float uRightTop, float vRightTop, float uLeftBottom, float vLeftBottom);
  bool SourceRect(int x, int y, int width, int height, float& uL, float& uR, float& vT, float& vB) const;
};

}  // namespace Drawing
