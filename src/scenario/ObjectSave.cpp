#include "scenario/ObjectSave.h"

#include <memory>

#include "debug/DebugManager.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "io/IPlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/StageKind.h"
#include "objects/Background.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"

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

template <class Kind>
bool Is(Objects::Object& object, int) {
  return dynamic_cast<Kind*>(&object) != nullptr;
}

template <class Kind, bool (*Save)(Kind&, SQLite::Connection&, int, int)>
bool SaveAs(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
  return Save(static_cast<Kind&>(object), connection, playDataId, layer);
}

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
  stage->Add(image.release(), row.layer);
}

Objects::Background* ObjectSave::PlaceBackground(const std::string& name, int layer, int offsetX, int offsetY,
                                                 Objects::ObjectManager& stage, int alpha) {
  if (layer < 0 || layer >= static_cast<int>(stage.layers.size())) return nullptr;
  for (Objects::Object* object : stage.layers[static_cast<std::size_t>(layer)])
    if (static_cast<int>(object->offsetX) == offsetX && static_cast<int>(object->offsetY) == offsetY)
      stage.QueueRemove(object);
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
  stage.Add(background.get(), layer);
  return background.release();
}

}  // namespace Scenario
