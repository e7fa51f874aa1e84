#include "scenario/ObjectSave.h"

#include <memory>

#include "debug/DebugManager.h"
#include "io/ContentPath.h"
#include "io/IPlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/StageKind.h"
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

const Utility::Registrar<IO::StageKind> eventImages(
    "eventimage",
    {40, [](Objects::Object& object, int) { return dynamic_cast<Objects::EventImage*>(&object) != nullptr; },
     [](Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
       return ObjectSave::SaveEventImage(static_cast<Objects::EventImage&>(object), connection, playDataId, layer);
     },
     [](const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection&, int) {
       ObjectSave::LoadEventImage(screen, row);
     },
     nullptr});

// Tested last: whatever no other kind took.
const Utility::Registrar<IO::StageKind> others(
    "other", {1000, [](Objects::Object&, int layer) { return OnBackgroundLayer(layer); }, &ObjectSave::SaveOtherObject,
              nullptr, nullptr});

}  // namespace

bool ObjectSave::SaveEventImage(Objects::EventImage& image, SQLite::Connection& connection, int playDataId,
                                int layer) {
  if (image.fadeState == Objects::EventImage::FadingOut) return true;
  return RowOf(image, "eventimage", playDataId, layer).Insert(connection) != 0;
}

bool ObjectSave::SaveOtherObject(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
  return RowOf(object, "background", playDataId, layer).Insert(connection) != 0;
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

}  // namespace Scenario
