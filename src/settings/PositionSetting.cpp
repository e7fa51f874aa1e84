/*
 * Reads twenty-one layer positions, one element each. The order of these calls must match the
 * element order in the file, because the XML archive reads elements one after another.
 */
#include "settings/PositionSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void PositionSetting::serialize(Reader& archive, unsigned int) {
  // Each Read passes through Element and ReadContent to the point's own serialize. A point's
  // members therefore follow that function's reading rules.
  Read(archive, "BackgroundLower", backgroundLower);
  Read(archive, "BackgroundUpper", backgroundUpper);
  Read(archive, "EffectLower", effectLower);
  Read(archive, "CharacterLeftOut", characterLeftOut);
  Read(archive, "CharacterRightOut", characterRightOut);
  Read(archive, "CharacterLeft", characterLeft);
  Read(archive, "CharacterRight", characterRight);
  Read(archive, "CharacterCenterLeft", characterCenterLeft);
  Read(archive, "CharacterCenterRight", characterCenterRight);
  Read(archive, "CharacterCenter", characterCenter);
  Read(archive, "Character01", character01);
  Read(archive, "Character02", character02);
  Read(archive, "Character03", character03);
  Read(archive, "Character04", character04);
  Read(archive, "EventLower", eventLower);
  Read(archive, "EventUpper", eventUpper);
  Read(archive, "EffectUpper", effectUpper);
  Read(archive, "FaceLower", faceLower);
  Read(archive, "FaceUpper", faceUpper);
  Read(archive, "EffectFace", effectFace);
  Read(archive, "Mostfront", mostfront);
}

}  // namespace Setting
