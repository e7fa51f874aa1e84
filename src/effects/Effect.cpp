/*
 * Helpers shared by effects: converting a float alpha to a vertex byte, and building effect
 * picture paths.
 */
#include "effects/Effect.h"

#include <algorithm>
#include <cmath>

#include "graphics/TextureBoard.h"
#include "io/ContentPath.h"

namespace Effects {

std::uint8_t AlphaByte(float alpha) {
  // Example: 127.9 gives 127, 300 gives 255, and -1 or NaN gives 0.
  if (!(alpha > 0.0f)) return 0;  // also NaN
  return static_cast<std::uint8_t>(std::min(std::trunc(alpha), 255.0f));
}

void SetBoardAlpha(Drawing::TextureBoard& board, float alpha) {
  if (board.vertex) board.vertex->alpha = AlphaByte(alpha);
}

std::string EffectPicturePath(const std::string& folder, const std::string& file) {
  std::string relative = "Effect\\" + folder + file;
  // Forward slashes become backslashes, so both spellings name the same file.
  std::replace(relative.begin(), relative.end(), '/', '\\');
  return IO::ContentPath(IO::Texture, relative);
}

}  // namespace Effects
