#include "platform/gl/QuadGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GlFunctions.h"

namespace Platform::QuadGeometry {
namespace {

// Positions closer than this to a pixel edge count as on it: half a pixel from every
// pixel centre, so the rasteriser cannot decide otherwise.
constexpr float kEdgeTolerance = 1.0f / 1024.0f;

// A corner in the target's pixels (pixel i spans [i, i + 1)), with its clip-space w and
// depth and its texture coordinates.
struct Corner {
  float x, y, z, w, u, v;
};

void Transform(float (&p)[4], const Matrix& m) {
  float r[4];
  for (int j = 0; j < 4; ++j) r[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + p[3] * m.m[3][j];
  for (int j = 0; j < 4; ++j) p[j] = r[j];
}

// False when a corner lies at or behind the eye, where the quad has no plain outline, or
// is no number at all.
bool Project(const DrawKey& key, Corner (&corners)[4]) {
  const Viewport& vp = key.viewport;
  for (int i = 0; i < 4; ++i) {
    const QuadVertex& vertex = key.vertices[i];
    float p[4] = {vertex.x, vertex.y, vertex.z, 1.0f};
    Transform(p, key.world);
    Transform(p, key.view);
    Transform(p, key.projection);
    if (!(p[3] > 0.0f) || !std::isfinite(p[0] / p[3]) || !std::isfinite(p[1] / p[3]) || !std::isfinite(p[2] / p[3]))
      return false;
    const float x = p[0] / p[3], y = p[1] / p[3];
    corners[i] = Corner{(x + 1.0f) * 0.5f * static_cast<float>(vp.Width) + static_cast<float>(vp.X) + 0.5f,
                        (1.0f - y) * 0.5f * static_cast<float>(vp.Height) + static_cast<float>(vp.Y) + 0.5f,
                        p[2] / p[3], p[3], vertex.u, vertex.v};
  }
  return true;
}

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// One axis of a quad whose edges run along the target's rows and columns and whose
// texture coordinate along that axis depends on the position along it alone: the two
// edge positions and the coordinate at each.
struct Axis {
  float low, high;            // positions, low < high
  float lowCoord, highCoord;  // texture coordinate at each
};

bool AlignedAxis(const Corner (&c)[4], float Corner::*position, float Corner::*coord, Axis& axis) {
  const float first = c[0].*position;
  int same = 0;
  float other = first;
  float firstCoord = c[0].*coord, otherCoord = 0.0f;
  bool otherSeen = false;
  for (const Corner& corner : c) {
    if (Near(corner.*position, first, kEdgeTolerance)) {
      if (!Near(corner.*coord, firstCoord, 1e-6f)) return false;
      ++same;
    } else if (!otherSeen) {
      other = corner.*position;
      otherCoord = corner.*coord;
      otherSeen = true;
    } else if (!Near(corner.*position, other, kEdgeTolerance) || !Near(corner.*coord, otherCoord, 1e-6f)) {
      return false;
    }
  }
  if (same != 2 || !otherSeen || firstCoord == otherCoord) return false;
  axis = first < other ? Axis{first, other, firstCoord, otherCoord} : Axis{other, first, otherCoord, firstCoord};
  return true;
}

// The quad as two aligned axes with an affine texture mapping (every w equal).
bool Aligned(const DrawKey& key, Corner (&c)[4], Axis& x, Axis& y) {
  if (!Project(key, c)) return false;
  for (const Corner& corner : c)
    if (!Near(corner.w, c[0].w, 1e-6f * c[0].w)) return false;
  return AlignedAxis(c, &Corner::x, &Corner::u, x) && AlignedAxis(c, &Corner::y, &Corner::v, y);
}

PixelRect Widened(float left, float top, float right, float bottom) {
  auto low = [](float value) { return static_cast<int>(std::max(std::floor(value) - 1.0f, -1e9f)); };
  auto high = [](float value) { return static_cast<int>(std::min(std::ceil(value) + 1.0f, 1e9f)); };
  return PixelRect{low(left), low(top), high(right), high(bottom)};
}

// Positions along an axis reached by texture coordinates from `from` to `to`.
void Span(const Axis& axis, float from, float to, float& low, float& high) {
  const float scale = (axis.high - axis.low) / (axis.highCoord - axis.lowCoord);
  const float a = axis.low + (from - axis.lowCoord) * scale;
  const float b = axis.low + (to - axis.lowCoord) * scale;
  low = std::max(std::min(a, b), axis.low);
  high = std::min(std::max(a, b), axis.high);
}

bool NearWhole(float value, int& whole) {
  whole = static_cast<int>(std::lround(value));
  return Near(value, static_cast<float>(whole), kEdgeTolerance);
}

// One axis of a one-to-one copy: the target's edges and the source's first texel.
bool WholeAxis(const Axis& axis, int size, int& low, int& high, int& source) {
  int first = 0, last = 0;
  if (!NearWhole(axis.low, low) || !NearWhole(axis.high, high)) return false;
  if (!NearWhole(axis.lowCoord * static_cast<float>(size), first) ||
      !NearWhole(axis.highCoord * static_cast<float>(size), last))
    return false;
  source = first;
  return last - first == high - low && first >= 0 && last <= size;
}

// Blending that, for a source of alpha 1, writes the source alone.
bool ReplacesWhenOpaque(const DrawKey& key) {
  if (!key.blend) return true;
  if (key.blendEquation != GL_FUNC_ADD) return false;
  return (key.blendSource == GL_SRC_ALPHA && key.blendDestination == GL_ONE_MINUS_SRC_ALPHA) ||
         (key.blendSource == GL_ONE && key.blendDestination == GL_ZERO);
}

bool Opaque(const DrawKey& key, bool textureOpaque) {
  if (!textureOpaque) return false;
  for (const QuadVertex& vertex : key.vertices)
    if (vertex.diffuse != 0xFFFFFFFFu) return false;
  return ReplacesWhenOpaque(key);
}

}  // namespace

PixelRect Reach(const DrawKey& key) {
  const PixelRect target{0, 0, key.targetWidth, key.targetHeight};
  if (key.kind == DrawKey::Kind::Clear) return target;
  const Viewport& vp = key.viewport;
  return target.Intersection(PixelRect{static_cast<int>(vp.X), static_cast<int>(vp.Y),
                                       static_cast<int>(vp.X + vp.Width), static_cast<int>(vp.Y + vp.Height)});
}

PixelRect Bounds(const DrawKey& key) {
  Corner c[4];
  if (key.kind == DrawKey::Kind::Clear || !Project(key, c)) return Reach(key);
  float left = c[0].x, right = c[0].x, top = c[0].y, bottom = c[0].y;
  for (const Corner& corner : c) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  return Widened(left, top, right, bottom).Intersection(Reach(key));
}

PixelRect Dependents(const DrawKey& key, int textureWidth, int textureHeight, const PixelRect& texels) {
  if (texels.Empty()) return PixelRect{};
  Corner c[4];
  Axis x, y;
  if (!Aligned(key, c, x, y) || textureWidth <= 0 || textureHeight <= 0) return Bounds(key);
  // A texel also counts for the filtered samples beside it, and an edge texel for every
  // coordinate beyond the edge, which is clamped onto it.
  auto from = [](int texel, int size) { return texel <= 0 ? -1e30f : static_cast<float>(texel - 1) / size; };
  auto to = [](int texel, int size) { return texel >= size ? 1e30f : static_cast<float>(texel + 1) / size; };
  float left, right, top, bottom;
  Span(x, from(texels.left, textureWidth), to(texels.right, textureWidth), left, right);
  Span(y, from(texels.top, textureHeight), to(texels.bottom, textureHeight), top, bottom);
  if (right < left || bottom < top) return PixelRect{};
  return Widened(left, top, right, bottom).Intersection(Bounds(key));
}

bool IsCopy(const DrawKey& key, int textureWidth, int textureHeight, bool textureOpaque, Copy& copy) {
  if (key.kind != DrawKey::Kind::Quad || key.texture == 0 || key.filter != TextureFilter::Point) return false;
  if (!Opaque(key, textureOpaque)) return false;
  Corner c[4];
  Axis x, y;
  if (!Aligned(key, c, x, y)) return false;
  // Texels run the same way as pixels on both axes.
  if (x.highCoord < x.lowCoord || y.highCoord < y.lowCoord) return false;
  for (const Corner& corner : c)
    if (corner.z < 0.0f || corner.z > 1.0f) return false;
  return WholeAxis(x, textureWidth, copy.target.left, copy.target.right, copy.sourceLeft) &&
         WholeAxis(y, textureHeight, copy.target.top, copy.target.bottom, copy.sourceTop);
}

bool Replaces(const DrawKey& key, bool textureOpaque) {
  if (key.kind != DrawKey::Kind::Quad || !ReplacesWhenOpaque(key)) return false;
  if (key.texture != 0 && (!textureOpaque || key.filter != TextureFilter::Point)) return false;
  for (const QuadVertex& vertex : key.vertices)
    if ((vertex.diffuse >> 24) != 0xFFu) return false;
  return true;
}

bool PaintsOver(const DrawKey& key, bool textureOpaque, PixelRect& covered) {
  if (!Replaces(key, textureOpaque)) return false;
  Corner c[4];
  if (!Project(key, c)) return false;
  int xs[2] = {0, 0}, ys[2] = {0, 0};
  int xCount = 0, yCount = 0;
  // Corners on two whole columns and two whole rows, two on each.
  for (const Corner& corner : c) {
    int x = 0, y = 0;
    if (!NearWhole(corner.x, x) || !NearWhole(corner.y, y) || corner.z < 0.0f || corner.z > 1.0f) return false;
    if (xCount == 0 || (xCount == 1 && x != xs[0])) xs[xCount++] = x;
    if (yCount == 0 || (yCount == 1 && y != ys[0])) ys[yCount++] = y;
    if (x != xs[0] && x != xs[1]) return false;
    if (y != ys[0] && y != ys[1]) return false;
  }
  if (xCount != 2 || yCount != 2) return false;
  int perColumn = 0, perRow = 0;
  for (const Corner& corner : c) {
    int x = 0, y = 0;
    NearWhole(corner.x, x);
    NearWhole(corner.y, y);
    perColumn += x == xs[0] ? 1 : 0;
    perRow += y == ys[0] ? 1 : 0;
  }
  if (perColumn != 2 || perRow != 2) return false;
  covered = PixelRect{std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]), std::max(ys[0], ys[1])}
                .Intersection(Reach(key));
  return true;
}

}  // namespace Platform::QuadGeometry
