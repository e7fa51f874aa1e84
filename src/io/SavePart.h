#pragma once
#include <vector>

#include "util/FactoryRegistry.h"

namespace SQLite {
class Connection;
}

namespace IO {

class IPlayScreen;

// What one owner keeps of a play: its rows are written with the rest of the play, read
// back when the play is restored, and what it holds of the running play is let go before
// another is loaded. Registered under the table it writes; the parts run in rising order,
// after the delayed commands and before the stage, when a play is saved and restored alike.
struct SavePart {
  int order = 0;
  // False when the part's rows could not be written; the play is then not saved.
  bool (*save)(SQLite::Connection& connection, int playDataId, IPlayScreen& screen) = nullptr;
  void (*load)(SQLite::Connection& connection, int playDataId) = nullptr;
  void (*unload)() = nullptr;
};

using SavePartRegistry = Utility::FactoryRegistry<SavePart>;

// The registered parts in the order they run.
std::vector<SavePart> SavePartsInOrder();

// A part registers from its owner's source file, under its table:
//   ORVANE_REGISTER(Utility::Registrar<IO::SavePart>, "sounddata", {30, &Save, &Load, &Unload});

}  // namespace IO
