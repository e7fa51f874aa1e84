#pragma once
#include <string>

namespace IO {
class IPlayScreen;
struct ObjectDataRow;
}
namespace Controls {
class Accessory;
}
namespace Objects {
class Background;
class Character;
class EventImage;
class Object;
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
  // Kept at the end of a move in progress and opaque while it fades in, with both
  // animation lists, front list first.
  static bool SaveCharacter(Objects::Character& character, SQLite::Connection& connection, int playDataId,
                            int layer);
  // Under the object file it was placed from, with its jump target, the point its flight
  // is computed from, its velocity and its animations.
  static bool SaveAccessory(SQLite::Connection& connection, int playDataId, int layer,
                            Controls::Accessory* accessory);
  // Kept where a glide in progress takes it.
  static bool SaveBackground(Objects::Background& background, SQLite::Connection& connection, int playDataId,
                             int layer);
  static bool SaveEventImage(Objects::EventImage& image, SQLite::Connection& connection, int playDataId, int layer);
  // Any other object on a background layer is kept as a background of its name.
  static bool SaveOtherObject(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer);

  // Placed as the set command places a character (shown at once) or, on the face layers,
  // a face, with the saved face, cheeks, position and animations; a running animation
  // starts again from its first frame. Rows are read in the order they were written, and
  // their layers, opacities and play modes are brought into range.
  static void LoadCharacter(const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection& connection,
                            int playDataId);
  // Placed as the accessory command places one, flying again from where its flight is
  // computed from; false when it could not be rebuilt.
  static bool LoadAccessory(SQLite::Connection& connection, int playDataId, IO::IPlayScreen& screen,
                            const IO::ObjectDataRow& row);
  // Placed as the set command places a background, then moved to the saved position.
  static void LoadBackground(const IO::ObjectDataRow& row, IO::IPlayScreen& screen);
  // Shown as a new event picture is: fading in over the whole screen.
  static void LoadEventImage(IO::IPlayScreen& screen, const IO::ObjectDataRow& row);
};

}  // namespace Scenario
