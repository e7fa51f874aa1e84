#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "util/Singleton.h"

namespace SQLite {
class Connection;
}

namespace Variable {

// The record of the play in progress: script and resume line, the heroine's names, the
// event picture on screen, the jump lock, the open if block's result, the last save date
// and a few named values. Each save slot, quick save and backlog snapshot keeps one copy
// as its playdata row; the fields are read and written directly.
class PlayData : public Utility::Singleton<PlayData> {
public:
  PlayData();
  ~PlayData() override = default;

  // Empties the texts and zeroes the numbers; the named values stay.
  void Reset();
  // Replaces the id's row, all or nothing. `textBoxName` is the name of the play
  // screen's current text box. False when the row could not be written.
  bool Save(SQLite::Connection& connection, int playDataId, const std::string& textBoxName);
  // Reads the id's row; without one the record keeps its values.
  void Load(SQLite::Connection& connection, int playDataId);
  void DeleteRow(SQLite::Connection& connection, int playDataId);
  // The script and line the id's row resumes at, read without touching the record; false
  // without a readable row.
  static bool ReadResumePoint(SQLite::Connection& connection, int playDataId, std::string& script, int& line);

  // The current local time as 12 digits: year, month, day, hour, minute.
  static std::string FormatSaveDate();
  // The local time a save date stands for, at 0 seconds; false, with `time` untouched, for
  // a text that is not 12 digits of such a date or a time that cannot be represented.
  static bool ParseSaveDate(const std::string& date, std::int64_t& time);

  std::string scriptFile;
  int scriptLine = 0;
  int spare1 = 0;
  std::string familyName;
  std::string firstName;
  int spare2 = 0;
  std::string eventGraphicName;
  int jumpLocked = 0;
  int ifResult = 0;
  int spare3 = 0;
  int spare4 = 0;
  std::string saveDate;
  std::map<std::string, int> intValues;
  std::map<std::string, std::string> stringValues;
};

}  // namespace Variable
