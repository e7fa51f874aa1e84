#pragma once
#include <memory>
#include <string>

#include "io/PlayDataSerializer.h"

namespace SQLite {
class PreparedStatement;
}

namespace Scenes {

// The reads of the save database that one visit of a save screen makes. Once one of them
// failed (another program holds the file), the others fail at once instead of waiting for the
// lock again, so that the screen waits once, not once per slot, page or scroll; the slots that
// were not read are shown greyed, which the screen says once.
class SlotReads {
public:
  // A click on a slot (to save, load or read it again), or the showing after a save: what the
  // screen learned is forgotten, and a save database that could not be read since the start
  // is tried again.
  void Begin();
  // The statement that reads the slots; null when the save database is closed, or could not
  // be read (Failed then says so).
  std::unique_ptr<SQLite::PreparedStatement> Prepare(const char* sql);
  // What the id holds, read now; Unread without a wait once a read failed since Begin.
  IO::SlotHolds Find(int playDataId);
  // Notes the failure of a read made with a statement of Prepare.
  void NoteFailure();
  // Whether a read failed since Begin, and why.
  bool Failed() const { return !cause.empty(); }
  const std::string& Cause() const { return cause; }
  // "The slots are shown greyed: …", once a screen.
  void TellGreyed();

private:
  // Whether the save database is open, after the try of a save database kept unread.
  bool Reach();

  std::string cause;
  bool toldGreyed = false;
};

}  // namespace Scenes
