#pragma once
#include <string>
#include <vector>

#include "util/FactoryRegistry.h"

namespace Objects {
class Object;
}
namespace SQLite {
class Connection;
}

namespace IO {

class IPlayScreen;
struct ObjectDataRow;

// How one kind of stage object is kept in a save: which objects are of the kind, how
// their rows are written, and how they are built again. Registered under the text of
// the objectdata `type` column its rows carry.
struct StageKind {
  // Kinds are tested in rising rank; the first that matches saves the object.
  int rank = 0;
  bool (*matches)(Objects::Object& object, int layer) = nullptr;
  // False when a row could not be written; an object that needs no row is a success.
  bool (*save)(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) = nullptr;
  // Builds the object of one objectdata row of the kind on the play screen.
  void (*load)(const ObjectDataRow& row, IPlayScreen& screen, SQLite::Connection& connection,
               int playDataId) = nullptr;
  // Builds the kind's objects kept in a table of their own, after the objectdata rows.
  void (*loadAll)(SQLite::Connection& connection, int playDataId, IPlayScreen& screen) = nullptr;
};

using StageKindRegistry = Utility::FactoryRegistry<StageKind>;

// The registered kinds in the order they are tested.
std::vector<StageKind> StageKindsByRank();

// A kind registers with the one registrar of every registry, under its type:
//   ORVANE_REGISTER(Utility::Registrar<IO::StageKind>, "background", {30, &IsBackground, &Save, &Load});

}  // namespace IO
