/*
 * Writes the play screen's stage objects to the save database and rebuilds them from it. Each
 * object becomes one objectdata row, and that row's id then owns its animationdata rows and, for
 * accessories, one accessory row. Loading reads those rows back by the same id. Kinds are
 * registered by name, each with a number, a test on the object and its layer, a saver and a
 * loader. Objects fading out are skipped, and objects mid-move or mid-fade-in are stored at their
 * end state.
 */
#include "scenes/ObjectSave.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "io/IPlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/StageKind.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "scenario/AccessoryRow.h"
#include "scenario/AnimationRow.h"
#include "scenes/Scene.h"
#include "scenes/commands/AccessoryCommands.h"
#include "scenes/commands/CharacterCommands.h"

namespace Scenario {
namespace {

// The row every kind starts from: name, alpha, position and offsets truncated, colours.
IO::ObjectDataRow RowOf(const Objects::Object& object, const char* type, int playDataId, int layer) {
  IO::ObjectDataRow row;
  row.playDataId = playDataId;
  row.layer = layer;
  row.type = type;
  row.name = object.name;
  row.alpha = object.alpha;
  // Truncation toward zero: x = 12.7 saves 12, x = -3.9 saves -3.
  row.x = static_cast<int>(object.x);
  row.y = static_cast<int>(object.y);
  row.offsetX = static_cast<int>(object.offsetX);
  row.offsetY = static_cast<int>(object.offsetY);
  row.colorLeftTop = object.colorLeftTop;
  row.colorLeftBottom = object.colorLeftBottom;
  row.colorRightTop = object.colorRightTop;
  row.colorRightBottom = object.colorRightBottom;
  return row;
}

bool OnBackgroundLayer(int layer) { return layer == Objects::BackgroundLower || layer == Objects::BackgroundUpper; }

// The stage a row's object goes to; null, with a line in the log, for a layer that is
// not one of the stage's.
Objects::ObjectManager* StageFor(IO::IPlayScreen& screen, const IO::ObjectDataRow& row) {
  // Every valid layer lives on the screen's one object manager; the check only rejects
  // out-of-range layers such as -1 or LayerCount.
  if (row.layer >= 0 && row.layer < Objects::LayerCount) return screen.GetObjectManager();
  Debug::DebugManager::Log("objectdata: " + row.name + " is on no layer (" + std::to_string(row.layer) + ")");
  return nullptr;
}

// The play screen as a scene, for the play mode the placing reads; null for a screen
// that is no scene.
Scenes::Scene* SceneOf(IO::IPlayScreen& screen) { return dynamic_cast<Scenes::Scene*>(&screen); }

// Keeps loaded opacity in byte range: a stored 300 becomes 255, and -5 becomes 0.
int Opacity(const IO::ObjectDataRow& row) { return std::clamp(row.alpha, 0, 255); }

using AnimationList = std::vector<std::unique_ptr<Objects::Animation>>;

// One animationdata row per animation of the list, numbered from 0; false at the first
// row that cannot be written.
bool SaveAnimations(const AnimationList& list, int upper, std::int64_t owner, SQLite::Connection& connection,
                    int playDataId, int layer) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Objects::Animation& animation = *list[i];
    AnimationRow row;
    row.playDataId = playDataId;
    row.layer = layer;
    row.name = animation.name;
    row.visible = animation.visible;
    // Loop and play both store the play mode. The restore uses play for the mode and uses loop to
    // choose looping on a restart.
    row.loop = row.play = animation.playMode;
    row.objectDataId = owner;
    // The list position is the key back: loading looks the animation up at this index in the
    // rebuilt object's list.
    row.animIndex = static_cast<int>(i);
    row.upper = upper;
    row.colorLeftTop = animation.colorLeftTop;
    row.colorLeftBottom = animation.colorLeftBottom;
    row.colorRightTop = animation.colorRightTop;
    row.colorRightBottom = animation.colorRightBottom;
    // A 0 from Insert counts as a failed write and stops the rest of the list.
    if (row.Insert(connection) == 0) return false;
  }
  return true;
}

// The four corner colours of a saved object or animation row.
template <class Row>
void SetColours(Objects::Object& object, const Row& row) {
  object.colorLeftTop = row.colorLeftTop;
  object.colorLeftBottom = row.colorLeftBottom;
  object.colorRightTop = row.colorRightTop;
  object.colorRightBottom = row.colorRightBottom;
}

// The saved play mode, visibility and colours; with `restart` a playing animation starts
// again from its first frame, looping or once.
void RestoreAnimation(Objects::Animation& animation, const AnimationRow& row, bool restart) {
  // Clamped so that a stored value outside the enum's range cannot become an invalid mode.
  animation.playMode = std::clamp(row.play, static_cast<int>(Objects::Stopped), static_cast<int>(Objects::Finished));
  animation.visible = row.visible != 0 ? 1 : 0;
  SetColours(animation, row);
  animation.dirty = 1;
  // Traced with restart: a row saved while playing once, or finished, comes back as Once from
  // frame 0, and a looping one comes back as Loop. A stopped one is left at whatever frame it has.
  if (!restart || animation.playMode == Objects::Stopped) return;
  animation.frameIndex = 0;
  animation.ticks = 0;
  animation.visible = 1;
  animation.playMode = row.loop == Objects::Loop ? Objects::Loop : Objects::Once;
}

Objects::Animation* AnimationAt(const AnimationList& list, int index) {
  // An index past the rebuilt object's list gives null, so saved rows for animations it no longer
  // has are skipped.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

template <class Kind>
bool Is(Objects::Object& object, int) {
  // The layer is ignored; the parameter gives the test the same shape as the "other" kind's layer
  // test.
  return dynamic_cast<Kind*>(&object) != nullptr;
}

template <class Kind, bool (*Save)(Kind&, SQLite::Connection&, int, int)>
bool SaveAs(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
  // The unchecked cast expects the object to be a Kind, as that kind's Is test finds.
  return Save(static_cast<Kind&>(object), connection, playDataId, layer);
}

ORVANE_REGISTER(Utility::Registrar<IO::StageKind>,
    "character", {10, &Is<Objects::Character>, &SaveAs<Objects::Character, &ObjectSave::SaveCharacter>,
                  &ObjectSave::LoadCharacter, nullptr});

ORVANE_REGISTER(Utility::Registrar<IO::StageKind>,
    "accessory", {20, &Is<Controls::Accessory>,
                  [](Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
                    // Reorders the arguments into SaveAccessory's own order.
                    return ObjectSave::SaveAccessory(connection, playDataId, layer,
                                                     static_cast<Controls::Accessory*>(&object));
                  },
                  [](const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection& connection,
                     int playDataId) { ObjectSave::LoadAccessory(connection, playDataId, screen, row); },
                  nullptr});

ORVANE_REGISTER(Utility::Registrar<IO::StageKind>,
    "background", {30, &Is<Objects::Background>, &SaveAs<Objects::Background, &ObjectSave::SaveBackground>,
                   [](const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection&, int) {
                     // Backgrounds and event images keep no rows beyond objectdata, so their
                     // loaders ignore the connection and the play id.
                     ObjectSave::LoadBackground(row, screen);
                   },
                   nullptr});

ORVANE_REGISTER(Utility::Registrar<IO::StageKind>,
    "eventimage", {40, &Is<Objects::EventImage>, &SaveAs<Objects::EventImage, &ObjectSave::SaveEventImage>,
                   [](const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection&, int) {
                     ObjectSave::LoadEventImage(screen, row);
                   },
                   nullptr});

// Tested last: whatever no other kind took. Its rows are backgrounds.
ORVANE_REGISTER(Utility::Registrar<IO::StageKind>,
    "other", {1000, [](Objects::Object&, int layer) { return OnBackgroundLayer(layer); }, &ObjectSave::SaveOtherObject,
              nullptr, nullptr});

}  // namespace

bool ObjectSave::SaveCharacter(Objects::Character& character, SQLite::Connection& connection, int playDataId,
                               int layer) {
  // Returning true skips an object that is leaving the stage without failing the whole save.
  if (character.state == Objects::CharacterState::FadingOut) return true;
  IO::ObjectDataRow row = RowOf(character, "character", playDataId, layer);
  // A character still fading in is stored as if the fade had finished.
  if (character.state == Objects::CharacterState::FadingIn) row.alpha = 255;
  // A move in progress is kept at its end, wherever that is.
  if (character.moveFramesLeft >= 0) {
    row.x = character.moveTargetX;
    row.y = character.moveTargetY;
  }
  // Face and cheek indices ride on the objectdata row; a loaded character sets them through
  // SetFace and SetCheeks.
  row.faceIndex = character.faceIndex;
  row.cheekIndex = character.cheekIndex;
  row.cheekVisible = character.cheeks.enabled;
  row.offsetX = row.offsetY = 0;
  // The new row id becomes the owner of the animation rows, with front ones marked upper 1 and
  // back ones 0. Once the row or the front list fails, the back list is not written.
  const std::int64_t owner = row.Insert(connection);
  return owner != 0 && SaveAnimations(character.frontAnimations, 1, owner, connection, playDataId, layer) &&
         SaveAnimations(character.backAnimations, 0, owner, connection, playDataId, layer);
}

bool ObjectSave::SaveAccessory(SQLite::Connection& connection, int playDataId, int layer,
                               Controls::Accessory* accessory) {
  // A null accessory counts as saved, like one fading out.
  if (!accessory || accessory->fadeState == Controls::Accessory::FadingOut) return true;
  IO::ObjectDataRow row = RowOf(*accessory, "accessory", playDataId, layer);
  // With an object file the row names that file, and loading rebuilds the accessory from that
  // name.
  if (!accessory->objectFile.empty()) row.name = accessory->objectFile;
  const std::int64_t owner = row.Insert(connection);
  if (owner == 0) return false;
  AccessoryRow flight;
  flight.playDataId = playDataId;
  // The flight row hangs off the objectdata id; its start point is truncated like the position.
  flight.objectDataId = owner;
  flight.jumpFile = accessory->jumpFile;
  flight.jumpBlock = accessory->jumpBlock;
  flight.moveX = accessory->velocityX;
  flight.moveY = accessory->velocityY;
  flight.startX = static_cast<int>(accessory->originX);
  flight.startY = static_cast<int>(accessory->originY);
  // Children are saved as lower animations and come back through GetChild by index.
  return flight.Insert(connection) != 0 &&
         SaveAnimations(accessory->children, 0, owner, connection, playDataId, layer);
}

bool ObjectSave::SaveBackground(Objects::Background& background, SQLite::Connection& connection, int playDataId,
                                int layer) {
  if (background.fadeState == Objects::Background::FadingOut) return true;
  IO::ObjectDataRow row = RowOf(background, "background", playDataId, layer);
  // The glide takes its last step on the update at which no frames are left.
  if (background.moveFrames >= 0) {
    row.x = static_cast<int>(background.targetX);
    row.y = static_cast<int>(background.targetY);
  }
  return row.Insert(connection) != 0;
}

bool ObjectSave::SaveEventImage(Objects::EventImage& image, SQLite::Connection& connection, int playDataId,
                                int layer) {
  if (image.fadeState == Objects::EventImage::FadingOut) return true;
  // An event image keeps only the shared fields: name, opacity, position, offsets and colours.
  return RowOf(image, "eventimage", playDataId, layer).Insert(connection) != 0;
}

bool ObjectSave::SaveOtherObject(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
  // Whatever the "other" kind takes is stored under the type "background", the name the background
  // kind is registered under, and it has no loader of its own.
  return RowOf(object, "background", playDataId, layer).Insert(connection) != 0;
}

void ObjectSave::LoadCharacter(const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection& connection,
                               int playDataId) {
  Objects::ObjectManager* stage = StageFor(screen, row);
  if (!stage) return;
  SetCommand command;
  Objects::Character* character =
      row.layer == Objects::FaceLower || row.layer == Objects::FaceUpper
          ? SetCommand::PlaceFace(stage, row.name, command, row.layer, SceneOf(screen))
          : SetCommand::PlaceCharacter(stage, row.name, command, row.layer, SceneOf(screen), 1);
  if (!character) return;
  character->alpha = Opacity(row);
  character->x = static_cast<float>(row.x);
  character->y = static_cast<float>(row.y);
  SetColours(*character, row);
  character->SetFace(row.faceIndex);
  character->SetCheeks(row.cheekIndex, row.cheekVisible != 0 ? 1 : 0);
  // The move target matches the restored position, the same point the save stored for a move in
  // progress.
  character->moveTargetX = row.x;
  character->moveTargetY = row.y;
  std::vector<AnimationRow> animations;
  // Animation rows are found by this row's own id, the owner id they were saved under.
  AnimationRow::ReadAll(connection, playDataId, row.id, animations);
  // An upper value of 1 goes to the front list, and any other value to the back.
  for (const AnimationRow& saved : animations)
    if (Objects::Animation* animation = AnimationAt(
            saved.upper == 1 ? character->frontAnimations : character->backAnimations, saved.animIndex))
      RestoreAnimation(*animation, saved, true);
}

bool ObjectSave::LoadAccessory(SQLite::Connection& connection, int playDataId, IO::IPlayScreen& screen,
                               const IO::ObjectDataRow& row) {
  Objects::ObjectManager* stage = StageFor(screen, row);
  AccessoryRow flight;
  // Without a stage or a flight row, the accessory is not placed and the load reports false.
  if (!stage || !AccessoryRow::Read(connection, playDataId, row.id, flight)) return false;
  const auto moveX = static_cast<float>(flight.moveX);
  const auto moveY = static_cast<float>(flight.moveY);
  // NaN or infinite speeds are refused before the accessory is made, with a line in the log.
  if (!std::isfinite(moveX) || !std::isfinite(moveY)) {
    Debug::DebugManager::Log("accessorydata: " + row.name + " flies at no usable speed");
    return false;
  }
  AccessoryCommand command;
  Controls::Accessory* accessory =
      AccessoryCommand::LoadAccessory(command, *stage, SceneOf(screen), row.name, row.layer, 1, flight.startX, 1,
                                      flight.startY, moveX, moveY, flight.jumpFile, flight.jumpBlock);
  if (!accessory) return false;
  accessory->alpha = Opacity(row);
  SetColours(*accessory, row);
  std::vector<AnimationRow> animations;
  AnimationRow::ReadAll(connection, playDataId, row.id, animations);
  // Without restart, restored children keep the frame they were placed with instead of starting
  // over.
  for (const AnimationRow& saved : animations)
    if (Objects::Animation* animation = accessory->GetChild(saved.animIndex))
      RestoreAnimation(*animation, saved, false);
  return true;
}

void ObjectSave::LoadBackground(const IO::ObjectDataRow& row, IO::IPlayScreen& screen) {
  Objects::ObjectManager* stage = StageFor(screen, row);
  if (!stage) return;
  // Offsets go in with the placing, and the saved position is then written over the placed one.
  if (Objects::Object* background =
          SetCommand::PlaceBackground(row.name, row.layer, {row.offsetX, row.offsetY}, stage, Opacity(row))) {
    background->x = static_cast<float>(row.x);
    background->y = static_cast<float>(row.y);
  }
}

void ObjectSave::LoadEventImage(IO::IPlayScreen& screen, const IO::ObjectDataRow& row) {
  // Only the name and layer reach the placing; the row's opacity, position and colours are not
  // applied here.
  if (Objects::ObjectManager* stage = StageFor(screen, row))
    SetCommand::PlaceEventImage(row.name, row.layer, SceneOf(screen), stage);
}

}  // namespace Scenario
