#pragma once

namespace SQLite {
class Connection;
}

namespace IO {

// The delayed commands of a scenario executor, as a save keeps them (table
// waitingcommand). A writer's own transaction joins the save's (Connection::Begin).
class IPendingCommands {
public:
  virtual ~IPendingCommands() = default;

  // Writes every delayed command under the play-data id, whose old rows are already
  // gone; false when they could not all be written.
  virtual bool SavePending(SQLite::Connection& connection, int playDataId) = 0;
  // Replaces the delayed commands by those saved under the id.
  virtual void LoadPending(SQLite::Connection& connection, int playDataId) = 0;
};

}  // namespace IO
