#include "objects/SheetBlend.h"

#include <algorithm>
#include <cstdint>

#include "graphics/Texture.h"

namespace Objects {
namespace {

// One pixel, B, G, R, A. The weight is taken in single precision and the mix in double.
void BlendPixel(const std::uint8_t* source, std::uint8_t* target) {
  const std::uint8_t sourceAlpha = source[3];
  if (sourceAlpha == 0) return;
  if (sourceAlpha == 255) {  // the weight is exactly 1: the source as it is
    std::copy_n(source, 4, target);
    return;
  }
  const double weight = static_cast<float>(sourceAlpha) / 255.0f;
  for (int channel = 0; channel < 3; ++channel)
    target[channel] = static_cast<std::uint8_t>(weight * source[channel] + (1.0 - weight) * target[channel]);
  const auto mixed = static_cast<std::uint8_t>(target[3] * (1.0 - weight) + sourceAlpha * weight);
  target[3] = std::max(target[3], mixed);
}

}  // namespace

bool BlendSheetRect(Drawing::Texture& sheet, const Board& rect, Drawing::Texture& picture, int left, int top) {
  if (!sheet.d3dTexture || !picture.d3dTexture) return false;
  Platform::DeviceTexture& from = *sheet.d3dTexture;
  Platform::DeviceTexture& to = *picture.d3dTexture;
  int fromPitch = 0, toPitch = 0;
  const std::uint8_t* fromBits = from.Lock(fromPitch);
  std::uint8_t* toBits = to.Lock(toPitch);
  if (!fromBits || !toBits) return false;
  // Columns and rows of the rectangle that lie inside both textures; 64-bit so that no
  // rectangle read from a file can overflow the sums.
  const std::int64_t firstColumn = std::max<std::int64_t>({0, -std::int64_t{rect.x}, -std::int64_t{left}});
  const std::int64_t endColumn = std::min<std::int64_t>(
      {rect.width, std::int64_t{from.Width()} - rect.x, std::int64_t{to.Width()} - left});
  const std::int64_t firstRow = std::max<std::int64_t>({0, -std::int64_t{rect.y}, -std::int64_t{top}});
  const std::int64_t endRow = std::min<std::int64_t>(
      {rect.height, std::int64_t{from.Height()} - rect.y, std::int64_t{to.Height()} - top});
  for (std::int64_t row = firstRow; row < endRow; ++row) {
    const std::uint8_t* source = fromBits + (rect.y + row) * fromPitch + (rect.x + firstColumn) * 4;
    std::uint8_t* target = toBits + (top + row) * toPitch + (left + firstColumn) * 4;
    for (std::int64_t column = firstColumn; column < endColumn; ++column, source += 4, target += 4)
      BlendPixel(source, target);
  }
  to.Unlock();
  return true;
}

}  // namespace Objects
