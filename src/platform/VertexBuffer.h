#pragma once
#include <memory>

#include "platform/GraphicsTypes.h"

namespace Platform {

class GlContext;

// A write-only buffer of the four vertices of one quad, drawn as a triangle strip.
class VertexBuffer {
public:
  static constexpr int kVertexCount = 4;
  static constexpr int kSize = kVertexCount * sizeof(QuadVertex);

  explicit VertexBuffer(std::weak_ptr<GlContext> context);
  ~VertexBuffer();
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  bool Create();
  // Replaces the four vertices; the same four again cost nothing.
  bool Write(const QuadVertex (&vertices)[kVertexCount]);
  unsigned VertexArray() const { return vertexArray; }

private:
  std::weak_ptr<GlContext> context;
  unsigned buffer = 0;
  unsigned vertexArray = 0;
  QuadVertex written[kVertexCount] = {};
  bool hasWritten = false;
};

}  // namespace Platform
