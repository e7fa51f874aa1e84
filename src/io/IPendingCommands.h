#pragma once
#include <cstdint>

namespace SQLite {
class Connection;
}

namespace IO {

// The delayed commands of a scenario executor, as a save keeps them (table
// waitingcommand). The writing joins the save's open transaction.
class IPendingCommands {
public:
  virtual ~IPendingCommands() = default;

  // Writes every delayed command under the play-data id, whose old rows are already
  // gone; false, with nothing written, when they could not all be written.
  virtual bool SavePending(SQLite::Connection& connection, std::int32_t playDataId) const = 0;
  // Replaces the delayed commands by those saved under the id; false when they cannot
  // be read.
  virtual bool LoadPending(SQLite::Connection& connection, std::int32_t playDataId) = 0;
};

}  // namespace IO
