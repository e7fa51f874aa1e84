#pragma once
#include <string>

#include "io/DataBaseManager.h"
#include "platform/system/LogOutput.h"
#include "support/GameFolder.h"

namespace TestSupport {

// A game folder whose save database was made from the tool-written template, with the
// history database copied from it and its log kept. The save database does not wait
// for the disk: what these tests look at is what a transaction leaves, not the disk.
class SaveDatabase {
public:
  SaveDatabase();

  std::string Log() const;
  // The first column of the first row of a query, or -1.
  static int Number(SQLite::Connection& db, const std::string& sql);

  GameFolder folder;
  Platform::LogRecorder log;
  IO::DataBaseManager databases;
};

}  // namespace TestSupport
