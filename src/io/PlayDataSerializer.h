#pragma once

namespace SQLite {
class Connection;
}

namespace IO {

class IPlayScreen;

// What a look-up of a play-data id found. One that failed (another program holds the file,
// say) tells nothing of what the file holds; the connection's LastError says why.
enum class SlotHolds { Nothing, Save, Unread };

// The eight play-data tables as a whole: removes the rows of a play-data id or of a
// range of ids, tells whether an id is saved, keeps the play screen's stage by handing
// each object to its kind (StageKind), and restores a whole play.
class PlayDataSerializer {
public:
  virtual ~PlayDataSerializer() = default;

  // One delete with the id bound to its single parameter, in a transaction of its own.
  bool DeleteRows(SQLite::Connection& connection, const char* sql, int playDataId);
  // Each of these runs one delete per table, all of them whatever the results, but for
  // another program's lock, which ends them at the delete that met it; true only when every
  // one succeeded, else with the cause on the connection: the lock's, or the first failure's.
  bool DeleteSlot(SQLite::Connection& connection, int playDataId);
  // Ids 100 to 200.
  bool DeleteQuickSaves(SQLite::Connection& connection);
  // Ids 500 and above.
  bool DeleteHistory(SQLite::Connection& connection);
  // Whether the id has a playdata row; a closed connection holds nothing.
  SlotHolds Find(SQLite::Connection& connection, int playDataId);
  // Whether the id has a playdata row that could be read.
  bool Exists(SQLite::Connection& connection, int playDataId) { return Find(connection, playDataId) == SlotHolds::Save; }

  // Writes the stage's objects, layer by layer; false when an object's rows could not
  // all be written.
  bool SaveObjects(SQLite::Connection& connection, int playDataId, IPlayScreen& screen);
  // Builds the stored objects again: the objectdata rows, then the kinds kept in tables
  // of their own.
  void LoadObjects(SQLite::Connection& connection, int playDataId, IPlayScreen& screen);
  // Restores a whole play saved under the id onto the play screen.
  bool LoadPlayData(IPlayScreen& screen, int playDataId, SQLite::Connection& connection);

private:
  bool DeleteQuickSaveRows(SQLite::Connection& connection, const char* sql);
};

}  // namespace IO
