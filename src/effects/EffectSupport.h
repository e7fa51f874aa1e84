#pragma once
#include <cstdint>
#include <string>

namespace Drawing {
class TextureBoard;
}

namespace Effects {

// --- Characters on named layers, sounds (the character effects) ---

// The x of the default place of the layer named `layerName`, where the character standing
// on it is centred; 0 for an empty name or one that is no layer.
int LayerX(const std::string& layerName);
// Loads the sound on the sound-effect channel and plays it once; nothing without a sound
// manager.
void PlayEffectSound(const std::string& name);
// Gives all four corners of a board's quad one ARGB colour; nothing for null.
void SetCornerColours(Drawing::TextureBoard* board, std::uint32_t colour);
// Gives a board back to the board manager and forgets it; nothing for null.
void ReturnBoard(Drawing::TextureBoard*& board);

}  // namespace Effects
