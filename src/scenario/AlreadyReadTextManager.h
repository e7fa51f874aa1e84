#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "util/Singleton.h"

namespace SQLite {
class Connection;
}

namespace Scenario {

// Which text lines of every script have been read: a page counts as read once the line
// that opened its message was marked. Global, not part of a save slot; kept in the save
// database's "alreadyreaddata".
class AlreadyReadTextManager : public Utility::Singleton<AlreadyReadTextManager> {
public:
  ~AlreadyReadTextManager() override;

  // "＠", "<monologue", "<mobilephone", then "<" and each word of the setting (words
  // separated by commas and spaces).
  void SetTextTags(const std::string& setting);
  // Reads the script once and gives each of its text lines an unread mark; a script that
  // cannot be opened stays unregistered.
  void RegisterScript(const std::string& scriptName);
  void MarkRead(const std::string& scriptName, std::int32_t line);
  bool IsRead(const std::string& scriptName, std::int32_t line) const;
  // Keeps the low 8 bits of the value, for a line that is a text line of the script.
  void SetValue(const std::string& scriptName, std::int32_t line, int value);
  void Clear();

  bool DeleteAll(SQLite::Connection& connection);
  // True when every mark was written.
  bool InsertAll(SQLite::Connection& connection);
  // Replaces the table's content in one transaction; false, with the old content kept,
  // on failure.
  bool Save(SQLite::Connection& connection);
  void Load(SQLite::Connection& connection);

  // Script name -> line -> mark (0 unread, 1 read); one entry per text line.
  std::map<std::string, std::map<std::int32_t, std::uint8_t>> marks;
  std::vector<std::string> textTags;

private:
  bool IsTextLine(const std::string& line) const;
  // The mark of a text line of a registered script, or null.
  std::uint8_t* Find(const std::string& scriptName, std::int32_t line);
};

}  // namespace Scenario
