#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Drawing {
class TextureBoard;
}
namespace Objects {
class Character;
class Object;
}  // namespace Objects

namespace Effects {

// The frames the game draws each second: the setting's `gameFps`, 60 without settings
// or for a value below 1.
int GameFps();
// Frames for `seconds` whole seconds at `GameFps`, saturating at the largest int.
int FramesForSeconds(long long seconds);
// A decimal integer of a script argument: leading blanks and a sign allowed, digits up to
// the first other character; values beyond an int are held at its limits; no digits
// read as 0.
int ParseSaturatingInt(const std::string& text);

// Whether the object is in a layer of the current scene's stage. Callers hold it by a
// Handle, so a deleted object reads as absent rather than being compared by address.
bool OnCurrentStage(const Objects::Object* object);
// The first object of the named layer of the current scene's stage that `accept` takes;
// null for a name that is no layer, or when none is taken.
Objects::Object* FirstInLayer(const std::string& layerName, const std::function<bool(Objects::Object&)>& accept);
// The character of that name anywhere on the current scene's stage; null when none.
Objects::Character* FindCharacter(const std::string& name);
// Whether a character is on its way off the stage.
bool IsLeaving(const Objects::Character& character);
// The x of the default place of the layer named `layerName`, where the character standing
// on it is centred; 0 for an empty name or one that is no layer.
int LayerX(const std::string& layerName);
// One frame's move of an integer position by a speed in pixels per frame: the sum is
// truncated towards zero.
inline void MoveBy(int& position, float speed) { position = static_cast<int>(static_cast<float>(position) + speed); }

// Loads the sound on the sound-effect channel and plays it once; nothing without a sound
// manager.
void PlayEffectSound(const std::string& name);

// Gives all four corners of a board's quad one ARGB colour; nothing for null.
void SetCornerColours(Drawing::TextureBoard* board, std::uint32_t colour);
// Gives a board back to the board manager and forgets it; nothing for null.
void ReturnBoard(Drawing::TextureBoard*& board);

}  // namespace Effects
