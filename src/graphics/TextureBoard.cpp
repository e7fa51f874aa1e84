#include "graphics/TextureBoard.h"

#include "debug/DebugManager.h"
#include "debug/DebugNote.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/EditablePicture.h"
#include "graphics/TextureBoardManager.h"
#include "graphics/TextureException.h"

namespace Drawing {
namespace {

constexpr std::uint32_t kBoardWhite = 0xFFFFFFFFu;

// Runs a texture getter; a thrown exception is logged (with its path in parentheses when
// `withPath`) and gives false.
template <class Getter>
bool TakeTexture(TextureBoard& board, Getter getter, bool withPath) {
  auto* manager = TextureBoardManager::GetInstance();
  if (!manager) return false;
  try {
    board.SetTexture(getter(*manager));
    return true;
  } catch (const TextureException& exception) {
    Debug::DebugManager::Log(withPath ? exception.message + "(" + exception.path + ")\n" : exception.message + "\n");
    return false;
  }
}

}  // namespace

bool TextureBoard::CreateVertex(int width, int height) {
  if (vertex) {
    Debug::Note("TextureBoard: exists vertex.\n");
    return true;
  }
  auto created = std::make_unique<Vertex>();
  if (!created->CreateBuffer()) {
    if (DirectXGraphics::GetInstance() && DirectXGraphics::GetInstance()->device)
      Debug::DebugManager::Log("TextureBoard: create vertex failed.\n");
    return false;
  }
  created->width = width;
  created->height = height;
  created->colorLeftTop = created->colorLeftBottom = kBoardWhite;
  created->colorRightTop = created->colorRightBottom = kBoardWhite;
  created->alpha = 255;
  vertex = std::move(created);
  SetCorners(1.0f, 0.0f, 0.0f, 1.0f);
  return true;
}

void TextureBoard::SetTexture(std::shared_ptr<Texture> shared) { texture = std::move(shared); }

bool TextureBoard::LoadTexture(const std::string& path) {
  if (texture) {
    Debug::DebugManager::Log("TextureBoard: exists texture.\n");
    return true;
  }
  return TakeTexture(*this, [&](TextureBoardManager& m) { return m.GetTexture(path); }, true);
}

bool TextureBoard::LoadTextureFromFile(int width, int height, const std::string& path) {
  bool created = CreateVertex(width, height);
  bool loaded = TakeTexture(*this, [&](TextureBoardManager& m) { return m.GetTextureFromFile(path); }, true);
  return created && loaded;
}

bool TextureBoard::AttachTexture(std::shared_ptr<Platform::DeviceTexture> d3dTexture) {
  if (!d3dTexture) {
    Debug::DebugManager::Log("TextureBoard: no texture to attach.\n");
    return false;
  }
  return TakeTexture(*this, [&](TextureBoardManager& m) { return m.GetTextureForDirect3DTexture(d3dTexture); },
                     false);
}

bool TextureBoard::SetBlankTexture(int width, int height) {
  if (width == 0 || height == 0) return false;
  return TakeTexture(*this, [&](TextureBoardManager& m) { return m.CreateBlankTexture(width, height); }, false);
}

bool TextureBoard::SetScreenTexture(int alphaFormat) {
  if (texture) {
    Debug::DebugManager::Log("TextureBoard: exists texture.\n");
    return true;
  }
  return TakeTexture(*this, [&](TextureBoardManager& m) { return m.CreateScreenTexture(alphaFormat); }, true);
}

bool TextureBoard::SourceRect(int left, int top, int width, int height, float& uL, float& uR, float& vT,
                              float& vB) const {
  if (!vertex || !texture) return false;
  const float tw = static_cast<float>(texture->width);
  const float th = static_cast<float>(texture->height);
  uL = static_cast<float>(left) / tw;
  uR = static_cast<float>(left + width) / tw;
  vT = static_cast<float>(top) / th;
  vB = static_cast<float>(top + height) / th;
  return true;
}

void TextureBoard::SetCorners(float uRightTop, float vRightTop, float uLeftBottom, float vLeftBottom) {
  auto& v = vertex->vertices;
  v[0].u = uRightTop;
  v[0].v = vRightTop;
  v[1].u = uRightTop;
  v[1].v = vLeftBottom;
  v[2].u = uLeftBottom;
  v[2].v = vRightTop;
  v[3].u = uLeftBottom;
  v[3].v = vLeftBottom;
}

void TextureBoard::SetSourceRect(int left, int top) {
  if (vertex) SetSourceRect(left, top, vertex->width, vertex->height);
}

void TextureBoard::SetSourceRect(int left, int top, int width, int height) {
  float uL, uR, vT, vB;
  if (SourceRect(left, top, width, height, uL, uR, vT, vB)) SetCorners(uR, vT, uL, vB);
}

void TextureBoard::SetSourceRectFlippedV(int left, int top) {
  float uL, uR, vT, vB;
  if (vertex && SourceRect(left, top, vertex->width, vertex->height, uL, uR, vT, vB)) SetCorners(uR, vB, uL, vT);
}

void TextureBoard::SetSourceRectFlippedH(int left, int top) {
  float uL, uR, vT, vB;
  if (vertex && SourceRect(left, top, vertex->width, vertex->height, uL, uR, vT, vB)) SetCorners(uL, vT, uR, vB);
}

void TextureBoard::Draw(const Platform::Matrix* parent) {
  auto* graphics = DirectXGraphics::GetInstance();
  Platform::GraphicsDevice* device = graphics ? graphics->device.get() : nullptr;
  if (!device || !vertex) return;
  vertex->Update();

  using Platform::Matrix;
  const float halfWidth = static_cast<float>(vertex->width / 2);
  const float halfHeight = static_cast<float>(vertex->height / 2);
  Matrix world = Matrix::Translation(-halfWidth, -halfHeight, 0.0f) * Matrix::Scaling(scale, scale, 0.0f) *
                 Matrix::RotationX(rotationX) * Matrix::RotationY(rotationY) * Matrix::RotationZ(rotationZ) *
                 Matrix::Translation(halfWidth, halfHeight, 0.0f) *
                 Matrix::Translation(static_cast<float>(x), static_cast<float>(y), 0.0f);
  if (parent) world = *parent * world;
  device->SetTransform(Platform::TransformState::World, world);

  device->SetFilter(Platform::TextureFilter::Point);
  device->SetAlphaBlendEnable(true);
  using Platform::BlendFactor;
  using Platform::BlendOp;
  switch (blendMode) {
    case Alpha: device->SetBlendState(BlendOp::Add, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha); break;
    case Additive: device->SetBlendState(BlendOp::Add, BlendFactor::SourceAlpha, BlendFactor::One); break;
    case ReverseSubtract:
      device->SetBlendState(BlendOp::ReverseSubtract, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
      break;
    default: break;  // whatever the previous draw left
  }
  device->SetTexture(texture ? texture->d3dTexture.get() : nullptr);
  device->DrawQuad(*vertex->vertexBuffer);
  device->SetTexture(nullptr);
}

Texture* TextureBoard::GetWritableTexture() {
  if (!texture || !texture->d3dTexture) return nullptr;
  if (texture.use_count() == 1 && texture->path.empty()) return texture.get();
  auto* graphics = DirectXGraphics::GetInstance();
  if (!graphics || !graphics->device) return nullptr;
  const Platform::DeviceTexture& source = *texture->d3dTexture;
  std::vector<std::uint8_t> pixels;
  if (!source.Read(pixels)) return nullptr;
  Platform::DeviceResult result;
  auto copy = std::make_shared<Texture>();
  copy->d3dTexture = graphics->device->CreateTexture(source.Width(), source.Height(), source.Format(), false, result);
  if (!copy->d3dTexture) return nullptr;
  if (!FillEditablePixels(*copy->d3dTexture, pixels.data())) return nullptr;
  copy->imageInfo = texture->imageInfo;
  copy->width = texture->width;
  copy->height = texture->height;
  texture = std::move(copy);
  return texture.get();
}

}  // namespace Drawing
