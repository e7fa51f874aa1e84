#pragma once
#include <string>

#include "effects/EffectSupport.h"

namespace Drawing {
class TextureBoard;
}

namespace Effects {

// Boards of the weather and line effects. A picture that cannot be loaded gives no board
// (the board manager logs the file); every other helper here takes such a null board and
// does nothing with it.

// A board of the given size showing texture folder + "Effect\" + folder + file.
Drawing::TextureBoard* CreateEffectBoard(int width, int height, const std::string& folder, const std::string& file);
// The same, sized to the picture.
Drawing::TextureBoard* CreateEffectBoardFromImage(const std::string& folder, const std::string& file);
// An untextured board of the game's size in one colour (ARGB) on all four corners.
Drawing::TextureBoard* CreateScreenColourBoard(unsigned colour);
void PlaceBoard(Drawing::TextureBoard* board, int x, int y);
// Scale, rotations 0 and alpha, as the effects set a board up.
void SetUpBoard(Drawing::TextureBoard* board, float scale, float alpha);
void SetAlpha(Drawing::TextureBoard* board, float alpha);
// Draws without a parent transform.
void DrawBoard(Drawing::TextureBoard* board);
// The board's size in pixels; 0 without a board.
int BoardWidth(const Drawing::TextureBoard* board);
int BoardHeight(const Drawing::TextureBoard* board);

}  // namespace Effects
