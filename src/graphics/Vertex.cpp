#include "graphics/Vertex.h"

#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"

namespace Drawing {

bool Vertex::CreateBuffer() {
  auto* graphics = DirectXGraphics::GetInstance();
  if (!graphics || !graphics->device) return false;
  Platform::DeviceResult result;
  vertexBuffer = graphics->device->CreateVertexBuffer(result);
  if (vertexBuffer) return true;
  Debug::DebugManager::Log("Vertex: create vertexBuffer failed.\n");
  return false;
}

void Vertex::Update() {
  // Corners sit half a pixel up and left, so that texels land on pixels exactly.
  const float right = static_cast<float>(width) - 0.5f;
  const float bottom = static_cast<float>(height) - 0.5f;
  const float positions[4][2] = {{right, -0.5f}, {right, bottom}, {-0.5f, -0.5f}, {-0.5f, bottom}};
  const std::uint32_t colours[4] = {colorRightTop, colorRightBottom, colorLeftTop, colorLeftBottom};
  for (int i = 0; i < 4; ++i) {
    vertices[i].x = positions[i][0];
    vertices[i].y = positions[i][1];
    vertices[i].z = 0.0f;
    vertices[i].diffuse = (colours[i] & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
  }
  if (vertexBuffer) vertexBuffer->Write(vertices);
}

}  // namespace Drawing
