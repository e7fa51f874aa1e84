#pragma once
#include "support/ScreenPixels.h"

namespace TestSupport {

// How far apart two colours stand for a reader, from 1 (the same) to 21 (black and white):
// the ratio of their relative luminances (sRGB), each lightened by 0.05.
double ContrastRatio(const Rgb& first, const Rgb& second);
// The same of two relative luminances.
double LuminanceContrast(double first, double second);
double RelativeLuminance(const Rgb& colour);

// The least ratio at which letters read plainly on their ground.
constexpr double kLegibleContrast = 4.5;

}  // namespace TestSupport
