#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DeviceTexture.h"
#include "platform/GraphicsTypes.h"
#include "platform/Matrix.h"
#include "platform/VertexBuffer.h"

namespace Platform {

class GlContext;

// The drawing device over the main window, in the shape the engine's drawing code was
// written against: row-vector matrices, pixel centres on integer coordinates, one
// texture stage that modulates by the diffuse colour, three blend settings, render
// targets, and a back buffer of its own size that Present shows in the window.
//
// Every render target, the back buffer included, keeps its top row first in memory,
// so pictures rendered into a texture read like pictures loaded from a file.
class GraphicsDevice {
public:
  // Creates the device; null (with `result` set) when no OpenGL 3.3 context is available.
  static std::unique_ptr<GraphicsDevice> Create(const PresentParameters& parameters, DeviceResult& result);
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  DeviceResult TestCooperativeLevel() const;
  // Adopts new present parameters: the back buffer's size, window or full screen.
  DeviceResult Reset(const PresentParameters& parameters);
  DeviceResult Present();
  DeviceResult BeginScene();
  DeviceResult EndScene();
  // Fills the whole current render target; `argb` as 32-bit ARGB.
  DeviceResult Clear(std::uint32_t argb);

  std::shared_ptr<DeviceTexture> CreateTexture(int width, int height, PixelFormat format, bool renderTarget,
                                               DeviceResult& result);
  std::unique_ptr<VertexBuffer> CreateVertexBuffer(DeviceResult& result);

  // Null stands for the back buffer.
  DeviceResult SetRenderTarget(DeviceTexture* target);
  DeviceTexture* GetRenderTarget() const { return renderTarget; }
  DeviceTexture* GetBackBuffer() const { return backBuffer.get(); }
  // Copies a render target's pixels, B, G, R, A rows top first (alpha as stored).
  bool GetRenderTargetData(const DeviceTexture& target, std::vector<std::uint8_t>& pixels);

  void SetViewport(const Viewport& value);
  void SetTransform(TransformState state, const Matrix& value);
  void SetAlphaBlendEnable(bool enable);
  void SetBlendState(BlendOp op, BlendFactor source, BlendFactor destination);
  void SetFilter(TextureFilter filter);
  // Stage 0: the texture modulated by the diffuse colour; null draws the diffuse alone.
  void SetTexture(DeviceTexture* texture);
  DeviceResult DrawQuad(const VertexBuffer& buffer);

private:
  explicit GraphicsDevice(std::shared_ptr<GlContext> context);
  bool CreateProgram();
  DeviceResult ResizeBackBuffer();
  void ApplyWindowMode();
  void BindTarget();
  void FlushUniforms();

  std::shared_ptr<GlContext> context;
  PresentParameters parameters;
  std::shared_ptr<DeviceTexture> backBuffer;
  DeviceTexture* renderTarget = nullptr;
  unsigned program = 0;
  unsigned samplers[2] = {0, 0};
  int worldLocation = -1, viewLocation = -1, projectionLocation = -1;
  int pixelShiftLocation = -1, useTextureLocation = -1;
  Viewport viewport;
  Matrix transforms[3];
  bool transformDirty[3] = {true, true, true};
  bool viewportDirty = true;
  DeviceTexture* texture = nullptr;
  // Render states as last given to OpenGL; a call that changes nothing is not passed on.
  int blendEnabled = -1;
  int blendState = -1;
  int filterState = -1;
  int useTexture = -1;
};

}  // namespace Platform
