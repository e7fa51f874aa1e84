#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "objects/ObjectLoader.h"
#include "scenes/commands/StageCommand.h"
#include "settings/SettingRecords.h"

namespace Objects {
class Character;
class Object;
}

namespace Scenario {

// The pictures of the stage: backgrounds (pictures, or movies for a name without a dot),
// standing characters, faces and event pictures, each put on its layer by `set`, and a
// standing character's expression, cheeks and any object's tint changed afterwards. The
// stage restore of a save places its objects through the same operations.

class SetCommand : public StageCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;

  // A null stage stands for the current scene's. A background replaces the objects of
  // its layer at the same section offset and shows at once at `alpha`; null when the
  // picture or movie cannot be shown.
  static Objects::Object* PlaceBackground(const std::string& name, int layer, Setting::SettingPoint offset,
                                          Objects::ObjectManager* stage, int alpha);
  // The character of the object folder's "Character\" file on a standing layer (3 to 13).
  static Objects::Character* PlaceCharacter(Objects::ObjectManager* stage, const std::string& name,
                                            SetCommand& command, int layer, Scenes::Scene* scene, int immediate);
  // The same from "Face\", on any layer, fading in.
  static Objects::Character* PlaceFace(Objects::ObjectManager* stage, const std::string& name, SetCommand& command,
                                       int layer, Scenes::Scene* scene);
  // The event pictures of the layer fade out, the new one fades in.
  static void PlaceEventImage(const std::string& name, int layer, Scenes::Scene* scene, Objects::ObjectManager* stage);
  // At the layer's default position; the layer's older characters leave, the new one
  // fades in by 34 a frame, or, with `immediate` or while skipping or jumping, all at once.
  // Null, the character deleted, for a layer the stage does not have.
  static Objects::Character* PutCharacterOnLayer(int layer, std::unique_ptr<Objects::Character> character,
                                                 Objects::ObjectManager& stage, Scenes::Scene* scene, int immediate);

  // "left|center|right , top|middle|bottom": which screen of a stage of three by three
  // screens; (0, 0) for an empty text and, with a line in the log, for one that does not match.
  static Setting::SettingPoint ParseSection(const std::string& section);
  static int SectionOffsetX(const std::string& word);
  static int SectionOffsetY(const std::string& word);

  // Binds the element's voice to the layer's characters when the position is one of its targets.
  static void ApplyVoiceTarget(const Element& element, const std::string& position, int layer);
  static void BindVoice(Objects::ObjectManager& stage, int layer, const std::string& voiceName);

  Objects::ObjectLoader loader;
};

class FaceChangeCommand : public StageCommand {
public:
  // "表情１" to "表情９９".
  static const std::array<std::string, 99> kFaceNames;

  StateId Execute(Scenes::Scene* scene, const Element& element) override;
  // 0 to 98; -1 for an empty name and for one that is no face name.
  static int FaceIndex(const std::string& faceName);
};

class CheekChangeCommand : public StageCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

class ObjectColorCommand : public StageCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
  // One colour for the four corners, or four: left-top, right-top, left-bottom,
  // right-bottom; RRGGBB each. False for any other count.
  static bool ParseColors(const std::string& text, std::array<std::uint32_t, 4>& colours);
};

}  // namespace Scenario
