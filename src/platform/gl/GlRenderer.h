#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gl/DrawCommand.h"
#include "platform/gl/FrameDamage.h"
#include "platform/gl/QuadGeometry.h"

namespace Platform {

class DeviceTexture;

// Carries out recorded draws with OpenGL: one small shader (texture times diffuse, or
// diffuse alone), the device's matrices as they are, and the vertices of every quad of
// a run in one buffer. Expects the device's context to be current.
class GlRenderer {
public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool Create();
  // Carries out `commands[begin, end)` in order; with `damage`, each within its target's
  // changed rectangle only. Unless `asRecorded`, a quad that copies a target without
  // alpha one to one into another is a framebuffer copy, and a clear that such a copy
  // then covers is left out: neither changes a pixel's colour.
  void Run(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end, const FrameDamage* damage,
           bool asRecorded);
  // Copies the back buffer into the window's framebuffer of `width` x `height`.
  void Show(const DeviceTexture& backBuffer, int width, int height);

private:
  // GL state as this run left it; -1 and empty values stand for unknown.
  struct Bound {
    unsigned framebuffer = ~0u;
    bool scissor = false;
    PixelRect scissorRect;
    Viewport viewport{~0u, ~0u, 0, 0, -1.0f, -1.0f};
    Matrix transforms[3] = {};
    bool transformsKnown[3] = {};
    int blend = -1;
    std::uint32_t equation = 0, source = 0, destination = 0;
    int filter = -1;
    int useTexture = -1;
    unsigned texture = ~0u;
  };

  // The rectangle of the command's target this run carries out; empty for none.
  PixelRect Area(const DrawCommand& command, const FrameDamage* damage) const;
  void BindTarget(const DeviceTexture& target, const PixelRect& area);
  void Clear(const DrawKey& key);
  void DrawQuad(const DrawCommand& command, int first);
  // The command as a framebuffer copy, when it is one.
  static bool AsCopy(const DrawCommand& command, QuadGeometry::Copy& copy);
  void CopyPixels(const DrawCommand& command, const QuadGeometry::Copy& copy, const PixelRect& area);
  void ApplyState(const DrawKey& key);

  unsigned program = 0;
  unsigned samplers[2] = {0, 0};
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  int transformLocations[3] = {-1, -1, -1};
  int pixelShiftLocation = -1;
  int useTextureLocation = -1;
  std::vector<QuadVertex> staged;
  Bound bound;
};

}  // namespace Platform
