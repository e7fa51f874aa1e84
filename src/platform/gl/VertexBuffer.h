#pragma once
#include <algorithm>

#include "platform/gl/GraphicsTypes.h"

namespace Platform {

// The four vertices of one quad, drawn as a triangle strip. Each draw copies them into
// the frame it is recorded in, so a buffer may be rewritten before the frame is shown.
class VertexBuffer {
public:
  static constexpr int kVertexCount = 4;
  static constexpr int kSize = kVertexCount * sizeof(QuadVertex);

  void Write(const QuadVertex (&values)[kVertexCount]) { std::copy(values, values + kVertexCount, vertices); }
  const QuadVertex (&Vertices() const)[kVertexCount] { return vertices; }

private:
  QuadVertex vertices[kVertexCount] = {};
};

}  // namespace Platform
