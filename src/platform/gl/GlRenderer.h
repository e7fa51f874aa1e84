#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gl/DrawCommand.h"
#include "platform/gl/FrameDamage.h"
#include "platform/gl/QuadGeometry.h"

namespace Platform {

class DeviceTexture;
class GlContext;

// Carries out recorded draws with OpenGL: one small shader (texture times diffuse, or
// diffuse alone), the device's matrices as they are, and the vertices of every quad of
// a run in one buffer. Expects the device's context to be current.
class GlRenderer {
public:
  // `context` tells which textures hold opaque pictures.
  explicit GlRenderer(const GlContext& context) : context(context) {}
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool Create();
  // Carries out `commands[begin, end)` in order; with `damage`, each within its target's
  // changed rectangle only. Unless `asRecorded`, a quad that copies a target without
  // alpha or an opaque picture one to one into a target without alpha is a framebuffer
  // copy, a clear or draw that an opaque draw then covers before anything samples it is
  // left out, and a draw that replaces what it covers is not blended: none of it changes
  // a pixel's colour.
  void Run(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end, const FrameDamage* damage,
           bool asRecorded);
  // The rectangle of the target that the last run may have changed: its changed
  // rectangle when that run followed the damage, else the whole target.
  PixelRect LastChanged(const DeviceTexture& target) const;
  // Copies the back buffer into the window's framebuffer of `width` x `height`; of a
  // window of the back buffer's size, only the rectangle `area` of it.
  void Show(const DeviceTexture& backBuffer, int width, int height, const PixelRect& area);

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
  void DrawQuad(const DrawCommand& command, int first, bool asRecorded);
  // Marks in `hidden` the commands of `commands[begin, end)` whose pixels later ones
  // paint over before anything reads them.
  void FindHidden(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end,
                  const FrameDamage* damage, bool asRecorded);
  // The command paints every pixel of `area` without regard to what was there.
  bool Covers(const DrawCommand& command, const PixelRect& area) const;
  // The command as a framebuffer copy, when it is one.
  bool AsCopy(const DrawCommand& command, QuadGeometry::Copy& copy) const;
  void CopyPixels(const DrawCommand& command, const QuadGeometry::Copy& copy, const PixelRect& area);
  // With `replaces`, the draw needs no blending whatever the key says.
  void ApplyState(const DrawKey& key, bool replaces);

  const GlContext& context;
  unsigned program = 0;
  unsigned samplers[2] = {0, 0};
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  // Reads pictures that are not render targets for copies.
  unsigned readFramebuffer = 0;
  int transformLocations[3] = {-1, -1, -1};
  int pixelShiftLocation = -1;
  int useTextureLocation = -1;
  std::vector<QuadVertex> staged;
  std::vector<char> hidden;
  std::vector<const DeviceTexture*> covered;
  FrameDamage lastDamage;
  bool lastFollowedDamage = false;
  Bound bound;
};

}  // namespace Platform
