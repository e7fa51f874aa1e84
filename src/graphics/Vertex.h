#pragma once
#include <cstdint>
#include <memory>

#include "platform/gl/GraphicsTypes.h"
#include "platform/gl/VertexBuffer.h"

namespace Drawing {

// A board's quad: its size, four corner colours (red, green and blue used) and one alpha,
// in triangle-strip order 0 right-top, 1 right-bottom, 2 left-top, 3 left-bottom.
class Vertex {
public:
  virtual ~Vertex() = default;

  bool CreateBuffer();
  // Recomputes positions and colours and writes the four vertices into the buffer.
  void Update();

  std::unique_ptr<Platform::VertexBuffer> vertexBuffer;
  Platform::QuadVertex vertices[Platform::VertexBuffer::kVertexCount] = {};
  int width = 0;
  int height = 0;
  std::uint32_t colorLeftTop = 0;
  std::uint32_t colorLeftBottom = 0;
  std::uint32_t colorRightTop = 0;
  std::uint32_t colorRightBottom = 0;
  std::uint8_t alpha = 0;
};

}  // namespace Drawing
