#include "variables/PlayData.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "debug/DebugManager.h"
#include "platform/system/WallClock.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "variables/VariableManager.h"

namespace Variable {
namespace {

constexpr std::size_t kSaveDateLength = 12;
// By name, so that a table with columns of its own is still read right.
constexpr const char* kSelectRow =
    "SELECT scriptfile, scriptline, savedate, spare2, spare1, familyname, firstname, spare3, spare4, "
    "eventgraphic, jumplocked, ifresult, day, route, textboxname FROM playdata WHERE id = ?";
constexpr const char* kInsertRow =
    "INSERT INTO playdata (id, reserved, scriptfile, scriptline, savedate, spare2, spare1, familyname, "
    "firstname, spare3, spare4, eventgraphic, jumplocked, ifresult, day, route, textboxname) "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

int PlayVariable(const std::string& name) {
  auto* variables = VariableManager::GetInstance();
  return variables ? variables->GetValue(name) : 0;
}

void LogWithId(const char* format, int playDataId) {
  char message[64];
  std::snprintf(message, sizeof message, format, playDataId);
  Debug::DebugManager::Log(message);
}

bool DeleteRowIn(SQLite::Connection& connection, int playDataId) {
  auto remove = connection.Prepare("DELETE FROM playdata WHERE id = ?");
  return remove && remove->BindInt(1, playDataId) && remove->Execute();
}

}  // namespace

PlayData::PlayData() {
  intValues["day"] = 0;
  intValues["route"] = 0;
  stringValues["textboxname"] = "";
}

void PlayData::Reset() {
  scriptFile.clear();
  familyName.clear();
  firstName.clear();
  eventGraphicName.clear();
  saveDate.clear();
  scriptLine = spare1 = spare2 = spare3 = spare4 = jumpLocked = ifResult = 0;
}

void PlayData::DeleteRow(SQLite::Connection& connection, int playDataId) {
  SQLite::Transaction transaction(connection);
  if (DeleteRowIn(connection, playDataId)) transaction.Commit();
}

// The old row goes only together with the new one's insertion.
bool PlayData::Save(SQLite::Connection& connection, int playDataId, const std::string& textBoxName) {
  auto insert = connection.Prepare(kInsertRow);
  if (!insert) {
    Debug::DebugManager::Log("playdata serialize error");
    return false;
  }
  SQLite::Transaction transaction(connection);
  if (!DeleteRowIn(connection, playDataId)) return false;
  saveDate = FormatSaveDate();
  const auto& system = Setting::SettingManager::GetInstance()->system;
  intValues["day"] = PlayVariable(system.dayFlagName);
  intValues["route"] = PlayVariable(system.routeFlagName);
  const bool bound = insert->BindInt(1, playDataId) && insert->BindInt(2, 0) && insert->BindText(3, scriptFile) &&
                     insert->BindInt(4, scriptLine) && insert->BindText(5, saveDate) && insert->BindInt(6, spare2) &&
                     insert->BindInt(7, spare1) && insert->BindText(8, familyName) &&
                     insert->BindText(9, firstName) && insert->BindInt(10, spare3) && insert->BindInt(11, spare4) &&
                     insert->BindText(12, eventGraphicName) && insert->BindInt(13, jumpLocked) &&
                     insert->BindInt(14, ifResult) && insert->BindInt(15, intValues["day"]) &&
                     insert->BindInt(16, intValues["route"]) && insert->BindText(17, textBoxName);
  return bound && insert->Execute() && transaction.Commit();
}

void PlayData::Load(SQLite::Connection& connection, int playDataId) {
  auto select = connection.Prepare(kSelectRow);
  if (!select || !select->BindInt(1, playDataId)) {
    LogWithId("playdata serialize error(%d)", playDataId);
    return;
  }
  if (!select->Step()) {
    LogWithId("no playdata(%d)", playDataId);
    return;
  }
  select->GetText(0, scriptFile);
  select->GetInt(1, scriptLine);
  select->GetText(2, saveDate);
  select->GetInt(3, spare2);
  select->GetInt(4, spare1);
  select->GetText(5, familyName);
  select->GetText(6, firstName);
  select->GetInt(7, spare3);
  select->GetInt(8, spare4);
  select->GetText(9, eventGraphicName);
  select->GetInt(10, jumpLocked);
  select->GetInt(11, ifResult);
  select->GetInt(12, intValues["day"]);
  select->GetInt(13, intValues["route"]);
  select->GetText(14, stringValues["textboxname"]);
}

bool PlayData::ReadResumePoint(SQLite::Connection& connection, int playDataId, std::string& script, int& line) {
  auto select = connection.Prepare("SELECT scriptfile, scriptline FROM playdata WHERE id = ?");
  return select && select->BindInt(1, playDataId) && select->Step() && select->GetText(0, script) &&
         select->GetInt(1, line);
}

std::string PlayData::FormatSaveDate() {
  std::tm local{};
  if (!Platform::ToLocalTime(Platform::WallClockSeconds(), local)) return std::string();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return text;
}

bool PlayData::ParseSaveDate(const std::string& date, std::int64_t& time) {
  if (date.size() != kSaveDateLength ||
      !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const auto field = [&](std::size_t pos, std::size_t length) { return std::stoi(date.substr(pos, length)); };
  const int year = field(0, 4), month = field(4, 2), day = field(6, 2), hour = field(8, 2), minute = field(10, 2);
  if (year <= 1899 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return false;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return Platform::FromLocalTime(local, time);
}

}  // namespace Variable
