#pragma once
#include "platform/gl/DrawCommand.h"
#include "platform/gl/PixelRect.h"

namespace Platform {

// Where a recorded quad lands on its target, worked out on the CPU as the vertex shader
// does it. Rectangles are kept a pixel wider than the quad, so that rounding never
// leaves out a pixel the quad touches.
namespace QuadGeometry {

// The whole target, cut to the viewport the key draws through.
PixelRect Reach(const DrawKey& key);
// The pixels the key may change: the whole target for a clear.
PixelRect Bounds(const DrawKey& key);
// The pixels whose colour may depend on the texels of `texels` of the key's texture, a
// texture `textureWidth` x `textureHeight`.
PixelRect Dependents(const DrawKey& key, int textureWidth, int textureHeight, const PixelRect& texels);

// A quad that puts texels onto pixels one to one, unscaled, unturned and unblended.
struct Copy {
  PixelRect target;
  int sourceLeft = 0;
  int sourceTop = 0;
};
// True when the key shows its whole texture rectangle as such: point sampled, white,
// opaque (a texture without alpha, drawn without blending or blended by its own
// alpha), within the texture.
bool IsCopy(const DrawKey& key, int textureWidth, int textureHeight, bool textureOpaque, Copy& copy);

// True when every pixel the key draws is its source colour alone, whatever was there: a
// quad of opaque diffuse colour, alone or times a point-sampled texture whose every
// texel is opaque, drawn without blending or blended by its own alpha. Blending it
// changes nothing.
bool Replaces(const DrawKey& key, bool textureOpaque);
// True when the key paints every pixel of `covered`, a rectangle of whole pixels, with a
// colour that does not depend on what was there: an unturned quad that Replaces.
bool PaintsOver(const DrawKey& key, bool textureOpaque, PixelRect& covered);

}  // namespace QuadGeometry

}  // namespace Platform
