#pragma once

namespace IO {
class IPlayScreen;
struct ObjectDataRow;
}
namespace Objects {
class EventImage;
class Object;
}
namespace SQLite {
class Connection;
}

namespace Scenario {

// The stage objects a save keeps, one object at a time, and their rebuilding. Each kind
// registers with the save's stage kinds (IO::StageKind) under the type its rows carry.
class ObjectSave {
public:
  // An event picture fading out for removal needs no row.
  static bool SaveEventImage(Objects::EventImage& image, SQLite::Connection& connection, int playDataId, int layer);
  // Any other object on a background layer is kept as a background of its name.
  static bool SaveOtherObject(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer);
  // Shown as a new event picture is: fading in over the whole screen.
  static void LoadEventImage(IO::IPlayScreen& screen, const IO::ObjectDataRow& row);
};

}  // namespace Scenario
