#pragma once

namespace Objects {

// The drawing layers of a stage, back to front. Scripts and effects name them by the
// names of kLayerTable; LayerCount also stands for a name that is not in the table.
enum Layer : int {
  BackgroundLower = 0,
  BackgroundUpper = 1,
  EffectLower = 2,
  CharacterLeftOut = 3,
  CharacterRightOut = 4,
  CharacterLeft = 5,
  CharacterRight = 6,
  CharacterCenterLeft = 7,
  CharacterCenterRight = 8,
  CharacterCenter = 9,
  Character01 = 10,
  Character02 = 11,
  Character03 = 12,
  Character04 = 13,
  EventLower = 14,
  EventUpper = 15,
  EffectUpper = 16,
  FaceLower = 17,
  FaceUpper = 18,
  EffectFace = 19,
  UI = 20,
  Mostfront = 21,
  LayerCount = 22,
};

// The layer names (cp932), indexed by layer.
extern const char* const kLayerTable[LayerCount];

}  // namespace Objects
