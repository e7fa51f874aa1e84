/*
 * Tracks, per script file, which text lines the player has read, and saves or restores those marks
 * through the alreadyreaddata table. A script is registered once by scanning its lines for text
 * tags, giving each text line a mark of 0. MarkRead and SetValue change only lines registered this
 * way, so other lines and unregistered scripts stay unmarked. Save replaces the whole table in one
 * transaction. Load clears memory and registers each script it meets before setting its values.
 */
#include "scenario/AlreadyReadTextManager.h"

#include "io/StdioFileMediator.h"
#include "scenario/ScriptFile.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "util/TextUtility.h"

namespace Scenario {

AlreadyReadTextManager::~AlreadyReadTextManager() { Clear(); }

void AlreadyReadTextManager::SetTextTags(const std::string& setting) {
  // The built-in tags are restored on each call, so a new setting replaces the earlier extra tags
  // instead of adding to them. Each extra word gets '<' in front: 'diary' matches lines starting
  // '<diary'.
  textTags = {"＠", "<monologue", "<mobilephone"};
  std::vector<std::string> words;
  Utility::Split(setting, ", ", words);
  for (const std::string& word : words) textTags.push_back("<" + word);
}

bool AlreadyReadTextManager::IsTextLine(const std::string& line) const {
  for (const std::string& tag : textTags)
    if (line.compare(0, tag.size(), tag) == 0) return true;
  return false;
}

void AlreadyReadTextManager::RegisterScript(const std::string& scriptName) {
  // A script already registered keeps its marks and is not rescanned.
  if (marks.count(scriptName) != 0) return;
  IO::StdioFileMediator reader;
  if (!OpenScript(reader, scriptName)) return;
  std::map<std::int32_t, std::uint8_t> lines;
  std::string line;
  // Lines are numbered from 0 in the order they are read.
  for (std::int32_t number = 0; reader.ReadString(line); ++number)
    if (IsTextLine(line)) lines.emplace(number, 0);
  marks.emplace(scriptName, std::move(lines));
}

void AlreadyReadTextManager::MarkRead(const std::string& scriptName, std::int32_t line) {
  if (std::uint8_t* mark = Find(scriptName, line)) *mark = 1;
}

bool AlreadyReadTextManager::IsRead(const std::string& scriptName, std::int32_t line) const {
  auto script = marks.find(scriptName);
  if (script == marks.end()) return false;
  auto entry = script->second.find(line);
  return entry != script->second.end() && entry->second == 1;
}

void AlreadyReadTextManager::SetValue(const std::string& scriptName, std::int32_t line, int value) {
  RegisterScript(scriptName);
  // Only the low byte is kept: a value of 257 stores 1.
  if (std::uint8_t* mark = Find(scriptName, line)) *mark = static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t* AlreadyReadTextManager::Find(const std::string& scriptName, std::int32_t line) {
  auto script = marks.find(scriptName);
  if (script == marks.end()) return nullptr;
  auto entry = script->second.find(line);
  return entry == script->second.end() ? nullptr : &entry->second;
}

void AlreadyReadTextManager::Clear() { marks.clear(); }

bool AlreadyReadTextManager::DeleteAll(SQLite::Connection& connection) {
  return connection.Execute("delete from alreadyreaddata");
}

bool AlreadyReadTextManager::InsertAll(SQLite::Connection& connection) {
  auto statement = connection.Prepare("insert into alreadyreaddata (scriptfile, scriptline, value) values (?,?,?)");
  if (!statement) return false;
  for (const auto& [scriptName, lines] : marks) {
    for (const auto& [line, mark] : lines) {
      // Reset lets the one prepared statement be reused for every row.
      statement->Reset();
      if (!statement->BindText(1, scriptName) || !statement->BindInt64(2, line) || !statement->BindInt(3, mark) ||
          !statement->Execute())
        return false;
    }
  }
  return true;
}

bool AlreadyReadTextManager::Save(SQLite::Connection& connection) {
  SQLite::Transaction transaction(connection);
  // Evaluation stops at the first failure, so a failed delete or insert skips Commit.
  return DeleteAll(connection) && InsertAll(connection) && transaction.Commit();
}

void AlreadyReadTextManager::Load(SQLite::Connection& connection) {
  Clear();
  // In the order written, so that of two rows for one line the later one counts.
  auto statement = connection.Prepare("select scriptfile, scriptline, value from alreadyreaddata order by rowid");
  if (!statement) return;
  while (statement->Step()) {
    std::string scriptName;
    std::uint32_t line = 0;
    int value = 0;
    // A row whose columns cannot be read ends loading; rows before it stay applied.
    if (!statement->GetText(0, scriptName) || !statement->GetInt64(1, line) || !statement->GetInt(2, value)) break;
    SetValue(scriptName, static_cast<std::int32_t>(line), value);
  }
}

}  // namespace Scenario
