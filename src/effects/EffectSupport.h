#pragma once
#include <string>

namespace Effects {

// --- Characters on named layers, moving parts ---

// The x of the default place of the layer named `layerName`, where the character standing
// on it is centred; 0 for a name that is no layer.
int LayerX(const std::string& layerName);
// One frame's move of an integer position by a speed in pixels per frame: the sum is
// truncated towards zero.
inline void MoveBy(int& position, float speed) { position = static_cast<int>(static_cast<float>(position) + speed); }
// Loads the sound on the sound-effect channel and plays it once; nothing without a sound
// manager.
void PlayEffectSound(const std::string& name);

}  // namespace Effects
