#pragma once
#include "objects/Board.h"

namespace Drawing {
class Texture;
}

namespace Objects {

// Blends the rectangle `rect` of the sheet over the picture with its top-left corner at
// (left, top), pixel by pixel: a source pixel of alpha 0 leaves the picture alone, any
// other mixes in by its alpha, and the picture keeps the larger of its old and its mixed
// alpha. Whatever lies outside either texture is left out. False when a texture cannot
// be locked.
bool BlendSheetRect(Drawing::Texture& sheet, const Board& rect, Drawing::Texture& picture, int left, int top);

}  // namespace Objects
