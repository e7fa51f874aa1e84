#include "scenario/ObjectSave.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "io/IPlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/StageKind.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "scenario/AccessoryRow.h"
#include "scenario/AnimationRow.h"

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
  if (row.layer >= 0 && row.layer < Objects::LayerCount) return screen.GetObjectManager();
  Debug::DebugManager::Log("objectdata: " + row.name + " is on no layer (" + std::to_string(row.layer) + ")");
  return nullptr;
}

using AnimationList = std::vector<std::unique_ptr<Objects::Animation>>;

constexpr int kCharacterFadeInStep = 34;
constexpr int kAccessoryFadeInStep = 16;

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
    row.loop = row.play = animation.playMode;
    row.objectDataId = owner;
    row.animIndex = static_cast<int>(i);
    row.upper = upper;
    row.colorLeftTop = animation.colorLeftTop;
    row.colorLeftBottom = animation.colorLeftBottom;
    row.colorRightTop = animation.colorRightTop;
    row.colorRightBottom = animation.colorRightBottom;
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
  animation.playMode = row.play;
  animation.visible = row.visible;
  SetColours(animation, row);
  animation.dirty = 1;
  if (!restart || row.play == Objects::Stopped) return;
  animation.frameIndex = 0;
  animation.ticks = 0;
  animation.visible = 1;
  animation.playMode = row.loop == Objects::Loop ? Objects::Loop : Objects::Once;
}

Objects::Animation* AnimationAt(const AnimationList& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

// The object of an object file of the folder, or null with a line in the log.
std::unique_ptr<Objects::Object> LoadObjectFile(const std::string& folder, const std::string& name,
                                                std::string& path) {
  path = IO::ContentPath(IO::Object, folder + name + ".qzobj");
  if (path.empty()) return nullptr;
  Objects::ObjectLoader loader;
  return loader.Load(path);
}

// A character or face file placed on the layer: the older characters there leave.
Objects::Character* PutCharacter(Objects::ObjectManager& stage, const char* folder, const std::string& name,
                                 int layer, int immediate) {
  if (name.empty()) return nullptr;
  std::string path;
  std::unique_ptr<Objects::Object> loaded = LoadObjectFile(folder, name, path);
  if (!loaded) {
    Debug::DebugManager::Log("<set>：読み込みに失敗しました。(" + name + ")");
    return nullptr;
  }
  auto* character = dynamic_cast<Objects::Character*>(loaded.get());
  if (!character) return nullptr;
  const Setting::SettingPoint position = Objects::ObjectManager::GetLayerPosition(layer);
  character->name = name;
  character->x = static_cast<float>(position.x);
  character->y = static_cast<float>(position.y);
  stage.FadeOutCharacters(layer, immediate);
  if (immediate != 0) {
    // As it stands once a fade-in ends: opaque and blinking.
    character->alpha = 255;
    character->ResetToIdle();
  } else {
    character->state = Objects::CharacterState::FadingIn;
    character->fadeStep = kCharacterFadeInStep;
  }
  return stage.Add(std::move(loaded), layer) ? character : nullptr;
}

template <class Kind>
bool Is(Objects::Object& object, int) {
  return dynamic_cast<Kind*>(&object) != nullptr;
}

template <class Kind, bool (*Save)(Kind&, SQLite::Connection&, int, int)>
bool SaveAs(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
  return Save(static_cast<Kind&>(object), connection, playDataId, layer);
}

const Utility::Registrar<IO::StageKind> characters(
    "character", {10, &Is<Objects::Character>, &SaveAs<Objects::Character, &ObjectSave::SaveCharacter>,
                  &ObjectSave::LoadCharacter, nullptr});

const Utility::Registrar<IO::StageKind> accessories(
    "accessory", {20, &Is<Controls::Accessory>,
                  [](Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
                    return ObjectSave::SaveAccessory(connection, playDataId, layer,
                                                     static_cast<Controls::Accessory*>(&object));
                  },
                  [](const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection& connection,
                     int playDataId) { ObjectSave::LoadAccessory(connection, playDataId, screen, row); },
                  nullptr});

const Utility::Registrar<IO::StageKind> backgrounds(
    "background", {30, &Is<Objects::Background>, &SaveAs<Objects::Background, &ObjectSave::SaveBackground>,
                   [](const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection&, int) {
                     ObjectSave::LoadBackground(row, screen);
                   },
                   nullptr});

const Utility::Registrar<IO::StageKind> eventImages(
    "eventimage", {40, &Is<Objects::EventImage>, &SaveAs<Objects::EventImage, &ObjectSave::SaveEventImage>,
                   [](const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection&, int) {
                     ObjectSave::LoadEventImage(screen, row);
                   },
                   nullptr});

// Tested last: whatever no other kind took. Its rows are backgrounds.
const Utility::Registrar<IO::StageKind> others(
    "other", {1000, [](Objects::Object&, int layer) { return OnBackgroundLayer(layer); }, &ObjectSave::SaveOtherObject,
              nullptr, nullptr});

}  // namespace

bool ObjectSave::SaveCharacter(Objects::Character& character, SQLite::Connection& connection, int playDataId,
                               int layer) {
  if (character.state == Objects::CharacterState::FadingOut) return true;
  IO::ObjectDataRow row = RowOf(character, "character", playDataId, layer);
  if (character.state == Objects::CharacterState::FadingIn) row.alpha = 255;
  // A move in progress to 0 is kept at its end too.
  const bool moving = character.moveFramesLeft >= 0;
  if (moving || character.moveTargetX != 0) row.x = character.moveTargetX;
  if (moving || character.moveTargetY != 0) row.y = character.moveTargetY;
  row.faceIndex = character.faceIndex;
  row.cheekIndex = character.cheekIndex;
  row.cheekVisible = character.cheeks.enabled;
  row.offsetX = row.offsetY = 0;
  const std::int64_t owner = row.Insert(connection);
  return owner != 0 && SaveAnimations(character.frontAnimations, 1, owner, connection, playDataId, layer) &&
         SaveAnimations(character.backAnimations, 0, owner, connection, playDataId, layer);
}

bool ObjectSave::SaveAccessory(SQLite::Connection& connection, int playDataId, int layer,
                               Controls::Accessory* accessory) {
  if (!accessory || accessory->fadeState == Controls::Accessory::FadingOut) return true;
  IO::ObjectDataRow row = RowOf(*accessory, "accessory", playDataId, layer);
  if (!accessory->objectFile.empty()) row.name = accessory->objectFile;
  const std::int64_t owner = row.Insert(connection);
  if (owner == 0) return false;
  AccessoryRow flight;
  flight.playDataId = playDataId;
  flight.objectDataId = owner;
  flight.jumpFile = accessory->jumpFile;
  flight.jumpBlock = accessory->jumpBlock;
  flight.moveX = accessory->velocityX;
  flight.moveY = accessory->velocityY;
  flight.startX = static_cast<int>(accessory->originX);
  flight.startY = static_cast<int>(accessory->originY);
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
  return RowOf(image, "eventimage", playDataId, layer).Insert(connection) != 0;
}

bool ObjectSave::SaveOtherObject(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
  return RowOf(object, "background", playDataId, layer).Insert(connection) != 0;
}

void ObjectSave::LoadCharacter(const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection& connection,
                               int playDataId) {
  Objects::ObjectManager* stage = StageFor(screen, row);
  if (!stage) return;
  Objects::Character* character = row.layer == Objects::FaceLower || row.layer == Objects::FaceUpper
                                      ? PlaceFace(*stage, row.name, row.layer)
                                      : PlaceCharacter(*stage, row.name, row.layer, 1);
  if (!character) return;
  character->alpha = row.alpha;
  character->x = static_cast<float>(row.x);
  character->y = static_cast<float>(row.y);
  SetColours(*character, row);
  character->SetFace(row.faceIndex);
  character->SetCheeks(row.cheekIndex, row.cheekVisible);
  character->moveTargetX = row.x;
  character->moveTargetY = row.y;
  std::vector<AnimationRow> animations;
  AnimationRow::ReadAll(connection, playDataId, row.id, animations);
  for (const AnimationRow& saved : animations)
    if (Objects::Animation* animation = AnimationAt(
            saved.upper == 1 ? character->frontAnimations : character->backAnimations, saved.animIndex))
      RestoreAnimation(*animation, saved, true);
}

bool ObjectSave::LoadAccessory(SQLite::Connection& connection, int playDataId, IO::IPlayScreen& screen,
                               const IO::ObjectDataRow& row) {
  Objects::ObjectManager* stage = StageFor(screen, row);
  AccessoryRow flight;
  if (!stage || !AccessoryRow::Read(connection, playDataId, row.id, flight)) return false;
  const auto moveX = static_cast<float>(flight.moveX);
  const auto moveY = static_cast<float>(flight.moveY);
  if (!std::isfinite(moveX) || !std::isfinite(moveY)) {
    Debug::DebugManager::Log("accessorydata: " + row.name + " flies at no usable speed");
    return false;
  }
  Controls::Accessory* accessory =
      PlaceAccessory(*stage, row.name, row.layer, static_cast<float>(flight.startX), static_cast<float>(flight.startY),
                     moveX, moveY, flight.jumpFile, flight.jumpBlock, kAccessoryFadeInStep);
  if (!accessory) return false;
  accessory->alpha = row.alpha;
  SetColours(*accessory, row);
  std::vector<AnimationRow> animations;
  AnimationRow::ReadAll(connection, playDataId, row.id, animations);
  for (const AnimationRow& saved : animations)
    if (Objects::Animation* animation = accessory->GetChild(saved.animIndex))
      RestoreAnimation(*animation, saved, false);
  return true;
}

void ObjectSave::LoadBackground(const IO::ObjectDataRow& row, IO::IPlayScreen& screen) {
  Objects::ObjectManager* stage = StageFor(screen, row);
  if (!stage) return;
  if (Objects::Background* background =
          PlaceBackground(row.name, row.layer, row.offsetX, row.offsetY, *stage, row.alpha)) {
    background->x = static_cast<float>(row.x);
    background->y = static_cast<float>(row.y);
  }
}

void ObjectSave::LoadEventImage(IO::IPlayScreen& screen, const IO::ObjectDataRow& row) {
  Objects::ObjectManager* stage = StageFor(screen, row);
  const std::string path = IO::ContentPath(IO::Texture, "Event\\" + row.name);
  if (!stage || path.empty()) return;
  stage->FadeOutEventImages(row.layer);
  auto image = std::make_unique<Objects::EventImage>();
  image->name = row.name;
  image->Load(path);
  if (!image->board) return;
  image->fadeState = Objects::EventImage::FadingIn;
  Objects::EventImage::MarkSeen(row.name);
  stage->Add(std::move(image), row.layer);
}

Objects::Background* ObjectSave::PlaceBackground(const std::string& name, int layer, int offsetX, int offsetY,
                                                 Objects::ObjectManager& stage, int alpha) {
  if (layer < 0 || layer >= static_cast<int>(stage.layers.size())) return nullptr;
  for (const auto& object : stage.layers[static_cast<std::size_t>(layer)])
    if (static_cast<int>(object->offsetX) == offsetX && static_cast<int>(object->offsetY) == offsetY)
      stage.QueueRemove(object.get());
  if (name.find('.') == std::string::npos) {
    Debug::DebugManager::Log("objectdata: the movie background " + name + " cannot be shown");
    return nullptr;
  }
  const std::string path = IO::ContentPath(IO::Texture, "Background\\" + name);
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (path.empty() || !boards) return nullptr;
  auto background = std::make_unique<Objects::Background>();
  background->board = boards->CreateBoardFromImage(path);
  if (!background->board) return nullptr;
  const Setting::SettingPoint position = Objects::ObjectManager::GetLayerPosition(layer);
  background->name = name;
  background->x = static_cast<float>(position.x);
  background->y = static_cast<float>(position.y);
  background->offsetX = static_cast<float>(offsetX);
  background->offsetY = static_cast<float>(offsetY);
  background->alpha = alpha;
  Objects::Background* placed = background.get();
  return stage.Add(std::move(background), layer) ? placed : nullptr;
}

Objects::Character* ObjectSave::PlaceCharacter(Objects::ObjectManager& stage, const std::string& name, int layer,
                                               int immediate) {
  if (name.empty()) return nullptr;
  if (layer < Objects::CharacterLeftOut || layer > Objects::Character04) {
    Debug::DebugManager::Log("<set>：キャラクターは立ち絵レイヤーのみ配置可能です。(" + name + ")");
    return nullptr;
  }
  return PutCharacter(stage, "Character\\", name, layer, immediate);
}

Objects::Character* ObjectSave::PlaceFace(Objects::ObjectManager& stage, const std::string& name, int layer) {
  return PutCharacter(stage, "Face\\", name, layer, 0);
}

Controls::Accessory* ObjectSave::PlaceAccessory(Objects::ObjectManager& stage, const std::string& name, int layer,
                                                float x, float y, float moveX, float moveY,
                                                const std::string& jumpFile, const std::string& jumpBlock,
                                                int fadeStep) {
  std::string path;
  std::unique_ptr<Objects::Object> loaded = LoadObjectFile("Accessory\\", name, path);
  if (!loaded) {
    Debug::DebugManager::Log("<accessory>：読み込みに失敗しました(" + (path.empty() ? name : path) + ")");
    return nullptr;
  }
  auto* accessory = dynamic_cast<Controls::Accessory*>(loaded.get());
  if (!accessory) {
    Debug::DebugManager::Log("<accessory>：アクセサリーではないオブジェクトが指定されています。(" + name + ")");
    return nullptr;
  }
  accessory->objectFile = name;
  accessory->x = accessory->originX = x;
  accessory->y = accessory->originY = y;
  accessory->velocityX = moveX;
  accessory->velocityY = moveY;
  accessory->ComputeFlightPath();
  accessory->jumpFile = jumpFile;
  accessory->jumpBlock = jumpBlock;
  accessory->fadeStep = fadeStep;
  accessory->fadeState = Controls::Accessory::FadingIn;
  return stage.Add(std::move(loaded), layer) ? accessory : nullptr;
}

}  // namespace Scenario
