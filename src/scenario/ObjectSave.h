#pragma once
#include <string>

namespace IO {
class IPlayScreen;
struct ObjectDataRow;
}
namespace Objects {
class Background;
class EventImage;
class Object;
class ObjectManager;
}
namespace SQLite {
class Connection;
}

namespace Scenario {

// The stage objects a save keeps, one object at a time, and their rebuilding. Each kind
// registers with the save's stage kinds (IO::StageKind) under the type its rows carry.
// Every writer returns false when its rows could not be written; an object that needs
// no row (one fading out to be removed) is a success.
class ObjectSave {
public:
  // Kept where a glide in progress takes it.
  static bool SaveBackground(Objects::Background& background, SQLite::Connection& connection, int playDataId,
                             int layer);
  static bool SaveEventImage(Objects::EventImage& image, SQLite::Connection& connection, int playDataId, int layer);
  // Any other object on a background layer is kept as a background of its name.
  static bool SaveOtherObject(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer);

  // Placed as the set command places a background, then moved to the saved position.
  static void LoadBackground(const IO::ObjectDataRow& row, IO::IPlayScreen& screen);
  // Shown as a new event picture is: fading in over the whole screen.
  static void LoadEventImage(IO::IPlayScreen& screen, const IO::ObjectDataRow& row);

  // A background picture (a name with a dot, from the texture folder's "Background\")
  // on the layer at its default position plus the offset; the objects of the layer at the
  // same offset leave. Null when the picture cannot be shown.
  static Objects::Background* PlaceBackground(const std::string& name, int layer, int offsetX, int offsetY,
                                              Objects::ObjectManager& stage, int alpha);
};

}  // namespace Scenario
