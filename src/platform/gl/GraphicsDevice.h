#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/DeviceTexture.h"
#include "platform/gl/DrawCommand.h"
#include "platform/gl/GraphicsTypes.h"
#include "platform/gl/Matrix.h"
#include "platform/gl/PendingDraws.h"
#include "platform/gl/VertexBuffer.h"

union SDL_Event;

namespace Platform {

class GlContext;
class GlRenderer;

// The drawing device over the main window, in the shape the engine's drawing code was
// written against: row-vector matrices, pixel centres on integer coordinates, one
// texture stage that modulates by the diffuse colour, three blend settings, render
// targets, and a back buffer of its own size that Present shows in the window.
//
// Every render target, the back buffer included, keeps its top row first in memory,
// so pictures rendered into a texture read like pictures loaded from a file.
//
// Clears and draws are recorded and carried out when the frame is presented, and only
// where they differ from the previous frame's: a frame that shows nothing new costs no
// pixel work, asks the window system nothing and is not presented again, unless the window
// needs repainting. Reading a
// target, or changing or deleting a texture that recorded draws use, carries them out
// first, so everything read is what drawing at once would have given.
class GraphicsDevice : private PendingDraws {
public:
  // How the presented frames were carried out, and how many were copied into the window.
  struct FrameCounts {
    std::uint64_t unchanged = 0;
    std::uint64_t partial = 0;
    std::uint64_t whole = 0;
    std::uint64_t shown = 0;
  };

  // Creates the device; null (with `result` set) when the window's OpenGL cannot give what
  // the engine draws with, which `lacking` then names (an OpenGL 3.3 core context, ...).
  static std::unique_ptr<GraphicsDevice> Create(const PresentParameters& parameters, DeviceResult& result,
                                                std::string& lacking);
  ~GraphicsDevice() override;
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  DeviceResult TestCooperativeLevel() const;
  // Adopts new present parameters: the back buffer's size, window or full screen.
  DeviceResult Reset(const PresentParameters& parameters);
  DeviceResult Present();
  // The size the window has, in pixels, whatever was asked of it, as the window system last
  // gave it (at a reset, and at each present while it may be changing); false on a driver that
  // shows nothing, where a window has only the size asked of it.
  bool WindowSize(int& width, int& height) const;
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
  // Copies a render target's pixels, B, G, R, A rows top first (alpha as stored; 255 in
  // a target without alpha).
  bool GetRenderTargetData(const DeviceTexture& target, std::vector<std::uint8_t>& pixels);

  void SetViewport(const Viewport& value);
  void SetTransform(TransformState state, const Matrix& value);
  void SetAlphaBlendEnable(bool enable);
  void SetBlendState(BlendOp op, BlendFactor source, BlendFactor destination);
  void SetFilter(TextureFilter filter);
  // Stage 0: the texture modulated by the diffuse colour; null draws the diffuse alone.
  void SetTexture(DeviceTexture* texture);
  DeviceResult DrawQuad(const VertexBuffer& buffer);

  // With true, every frame is carried out whole and exactly as recorded, as a device
  // that draws at once would; for comparing the two.
  void SetDrawEveryFrame(bool value) { drawEveryFrame = value; }
  const FrameCounts& Counts() const { return counts; }

private:
  explicit GraphicsDevice(std::shared_ptr<GlContext> context);
  DeviceResult ResizeBackBuffer();
  void ApplyWindowMode();
  void Record(DrawCommand command);
  void CarryOutDrawsUsing(const DeviceTexture& texture) override;
  void CarryOutPending();
  // Carries out what the frame changes; true when the back buffer may show something new.
  bool FinishFrame();
  // Copies the back buffer into the window of the given size: its last change alone unless
  // `wholeWindow`. Whether the window is known to show the picture placed for that size.
  bool CopyToWindow(int width, int height, bool wholeWindow);
  // Asks the window system for the window's size while it may be changing.
  void FollowWindowSize();
  static int WatchWindow(void* device, SDL_Event* event);

  std::shared_ptr<GlContext> context;
  std::unique_ptr<GlRenderer> renderer;
  PresentParameters parameters;
  std::shared_ptr<DeviceTexture> backBuffer;

  // The state the next draw is recorded under.
  DeviceTexture* renderTarget = nullptr;
  DeviceTexture* texture = nullptr;
  DrawKey state;

  // The frame being recorded, of which the first `carriedOut` draws were carried out
  // already, and the draws of the frame before, which the targets hold.
  std::vector<DrawCommand> pending;
  std::size_t carriedOut = 0;
  std::uint64_t frame = 1;
  std::vector<DrawKey> previous;
  bool previousHeld = false;

  bool drawEveryFrame = false;
  std::atomic<bool> repaint = true;
  int shownWidth = 0;
  int shownHeight = 0;
  // The window's size as last asked of the window system, and for how many presents more it
  // is asked again.
  int windowWidth = 0;
  int windowHeight = 0;
  int presentsToSettle = 0;
  // The window's size just before the last swap.
  int swappedWidth = 0;
  int swappedHeight = 0;
  FrameCounts counts;
};

}  // namespace Platform
