#pragma once
#include <cstdint>

#include "platform/gl/GraphicsTypes.h"
#include "platform/gl/Matrix.h"

namespace Platform {

class DeviceTexture;

// Everything that decides the pixels one clear or one quad leaves: two draws with equal
// keys over textures of equal stamps give the same pixels. Textures are named by their
// stamps, which change with their pixels, so a stamp is never taken for a newer picture.
struct DrawKey {
  enum class Kind : std::uint8_t { Clear, Quad };

  Kind kind = Kind::Quad;
  std::uint64_t target = 0;
  int targetWidth = 0;
  int targetHeight = 0;
  // Clear: the 32-bit ARGB colour; the other members stay at their defaults.
  std::uint32_t clearColour = 0;
  // Quad: the render state it is drawn under and its four vertices.
  Viewport viewport;
  Matrix world{};
  Matrix view{};
  Matrix projection{};
  bool blend = false;
  std::uint32_t blendEquation = 0;
  std::uint32_t blendSource = 0;
  std::uint32_t blendDestination = 0;
  TextureFilter filter = TextureFilter::Point;
  std::uint64_t texture = 0;  // 0: the diffuse colour alone
  int textureWidth = 0;
  int textureHeight = 0;
  QuadVertex vertices[4] = {};

  bool operator==(const DrawKey&) const = default;
};

// A recorded draw with the textures it runs on; the pointers are valid only while the
// frame that recorded it is being carried out.
struct DrawCommand {
  DrawKey key;
  DeviceTexture* target = nullptr;
  DeviceTexture* texture = nullptr;
};

}  // namespace Platform
