/*
 * Computes contrast ratios from sRGB colours by turning each into a relative luminance and
 * comparing the two.
 */
#include "support/Contrast.h"

#include <algorithm>
#include <cmath>

namespace TestSupport {

double RelativeLuminance(const Rgb& colour) {
  auto linear = [](int channel) {
    const double value = channel / 255.0;
    // Turns the channel into linear light: 0 gives 0 and 255 gives 1.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double LuminanceContrast(double first, double second) {
  // The lighter one goes on top, so argument order does not matter; white on black gives (1 +
  // 0.05) / (0 + 0.05) = 21.
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

double ContrastRatio(const Rgb& first, const Rgb& second) {
  return LuminanceContrast(RelativeLuminance(first), RelativeLuminance(second));
}

}  // namespace TestSupport
