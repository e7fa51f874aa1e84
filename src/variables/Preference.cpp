#include "variables/Preference.h"

#include <algorithm>
#include <map>
#include <string>

#include "debug/DebugManager.h"
#include "platform/text/FontFaces.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "util/TextUtility.h"

namespace Variable {
namespace {

struct SystemDataColumn {
  const char* name;
  int Preference::*field;
};

// The options' columns of systemdata, each read and written by its name.
constexpr SystemDataColumn kSystemDataColumns[] = {
    {"lastsaveid", &Preference::lastsaveid},
    {"lastquicksaveid", &Preference::lastquicksaveid},
    {"messagespeed", &Preference::messagespeed},
    {"automodespeed", &Preference::automodespeed},
    {"skipmode", &Preference::skipmode},
    {"jumpmode", &Preference::jumpmode},
    {"selectstop", &Preference::selectstop},
    {"fullscreen", &Preference::fullscreen},
    {"heroinefacevisible", &Preference::heroinefacevisible},
    {"cursorautomode", &Preference::cursorautomode},
    {"designcursor", &Preference::designcursor},
    {"screenfade", &Preference::screenfade},
    {"bgmvolume", &Preference::bgmvolume},
    {"sevolume", &Preference::sevolume},
    {"voicevolume", &Preference::voicevolume},
    {"voicebgmcontrol", &Preference::voicebgmcontrol},
};

// The position of each column a statement gives, by name, found as SQLite finds it.
using Positions = std::map<std::string, int, SQLite::NameLess>;

Positions ColumnPositions(const SQLite::PreparedStatement& statement) {
  Positions positions;
  for (int column = 0; column < statement.ColumnCount(); ++column) positions[statement.ColumnName(column)] = column;
  return positions;
}

// "<first> = ?, ..." over the names, or "(<names>) VALUES (?, ...)" when `inserting`.
std::string ColumnList(const std::vector<std::string>& names, bool inserting) {
  std::string list, marks;
  for (const std::string& name : names) {
    const std::string separator = list.empty() ? "" : ", ";
    list += separator + name + (inserting ? "" : " = ?");
    marks += separator + "?";
  }
  return inserting ? "(" + list + ") VALUES (" + marks + ")" : list;
}

// The values bound in their order; true when the statement ran.
bool WriteRow(SQLite::Connection& connection, const std::string& sql, const std::vector<int>& values) {
  auto statement = connection.Prepare(sql.c_str());
  if (!statement) return false;
  int index = 1;
  for (int value : values)
    if (!statement->BindInt(index++, value)) return false;
  return statement->Execute();
}

// The one row of systemdata that holds the options; another row is no one's.
constexpr int kOptionsRow = 0;

// The options row, its id bound after the statement's other values. A table rebuilt by hand
// without its column id has rows no id tells apart: its first row holds the options.
std::string OptionsRow(bool keyed) {
  return keyed ? " WHERE id = ?" : " WHERE rowid = (SELECT min(rowid) FROM systemdata)";
}

bool HoldsId(const Positions& positions) { return positions.count("id") != 0; }

constexpr int kFirstSlot = 0;
constexpr int kLastSlot = 99;
constexpr int kFirstQuickSave = 100;
constexpr int kLastQuickSave = 200;

}  // namespace

double Preference::VolumeGain(int level) {
  return kVolumeTable[std::clamp(level, 0, static_cast<int>(kVolumeTable.size()) - 1)];
}

Preference::Preference() { Reset(); }

Preference::~Preference() { ClearCharacterVoices(); }

int Preference::DefaultFontInstalled() {
  if (defaultFontInstalled < 0) defaultFontInstalled = Platform::IsFontInstalled("メイリオ");
  return defaultFontInstalled;
}

void Preference::Reset() {
  messagespeed = 2;
  automodespeed = 1;
  skipmode = 0;
  jumpmode = 1;
  selectstop = 1;
  fullscreen = 0;
  heroinefacevisible = 1;
  cursorautomode = 0;
  designcursor = 0;
  screenfade = 1;
  bgmvolume = 3;
  sevolume = 3;
  voicevolume = 3;
  voicebgmcontrol = 1;
}

std::array<double, 3> Preference::ChannelGains() const {
  return {VolumeGain(bgmvolume), VolumeGain(sevolume), VolumeGain(voicevolume)};
}

// Written into the columns the table has (a column it lacks was said at the start), into
// the row made again when it is missing.
bool Preference::Serialize(SQLite::Connection& connection) {
  if (!unreadRow.empty()) {
    connection.NoteFailure("the stored options could not be read (" + unreadRow + ") and are kept");
    return false;
  }
  std::vector<std::string> names;
  std::vector<int> values;
  bool keyed = false;
  if (!RowToWrite(connection, names, values, keyed)) return false;
  SQLite::Transaction transaction(connection);
  std::vector<int> updated = values;
  if (keyed) updated.push_back(kOptionsRow);
  if (!WriteRow(connection, "UPDATE systemdata SET " + ColumnList(names, false) + OptionsRow(keyed), updated))
    return false;
  if (connection.Changes() == 0) {
    if (keyed) {
      names.insert(names.begin(), "id");
      values.insert(values.begin(), kOptionsRow);
    }
    if (!WriteRow(connection, "INSERT INTO systemdata " + ColumnList(names, true), values)) return false;
    if (connection.Changes() == 0) {
      connection.NoteFailure("no row of systemdata was written");
      return false;
    }
  }
  return transaction.Commit();
}

// The columns of systemdata to write and their values: version 0 and every option whose
// column the table has, and whether it has its id. False, with the cause noted, when the
// table has no option's column.
bool Preference::RowToWrite(SQLite::Connection& connection, std::vector<std::string>& names,
                            std::vector<int>& values, bool& keyed) const {
  auto columns = connection.Prepare("SELECT * FROM systemdata");
  if (!columns) return false;
  const Positions positions = ColumnPositions(*columns);
  keyed = HoldsId(positions);
  for (const SystemDataColumn& column : kSystemDataColumns) {
    if (positions.count(column.name) == 0) continue;
    names.push_back(column.name);
    values.push_back(this->*column.field);
  }
  if (names.empty()) {
    connection.NoteFailure("the table systemdata has none of the options' columns");
    return false;
  }
  if (positions.count("version") != 0) {
    names.insert(names.begin(), "version");
    values.insert(values.begin(), 0);
  }
  return true;
}

bool Preference::SerializeCharacterVoice(SQLite::Connection& connection) {
  auto statement = connection.Prepare("UPDATE charactervoicedata set play = ? where name = ?");
  if (!statement) return false;
  SQLite::Transaction transaction(connection);
  for (const auto& voice : characterVoices) {
    statement->Reset();
    if (!statement->BindInt(1, voice->play) || !statement->BindText(2, voice->name) || !statement->Execute())
      return false;
  }
  return transaction.Commit();
}

void Preference::Deserialize(SQLite::Connection& connection) {
  auto columns = connection.Prepare("SELECT * FROM systemdata");
  const bool keyed = columns && HoldsId(ColumnPositions(*columns));
  columns.reset();
  auto statement = connection.Prepare(("SELECT * FROM systemdata" + OptionsRow(keyed)).c_str());
  if (!statement || (keyed && !statement->BindInt(1, kOptionsRow))) {
    // A save database that is not open was named when it was opened.
    if (connection.IsOpen()) KeepUnreadRow(connection);
    return;
  }
  if (!keyed)
    Debug::DebugManager::Log("The options table systemdata lacks the column id: its first row holds the options.");
  unreadRow.clear();
  if (!statement->Step()) {
    const bool failed = statement->Failed();
    statement.reset();
    if (failed)
      KeepUnreadRow(connection);
    else
      RemakeRow(connection);
    return;
  }
  const Positions positions = ColumnPositions(*statement);
  for (const SystemDataColumn& column : kSystemDataColumns) {
    const auto found = positions.find(column.name);
    if (found != positions.end())
      statement->GetInt(found->second, this->*column.field);
    else
      Debug::DebugManager::Log(std::string("The options table systemdata lacks the column ") + column.name +
                               ": that option keeps its default.");
  }
  ClampSaveIds();
}

void Preference::KeepUnreadRow(const SQLite::Connection& connection) {
  unreadRow = connection.LastError();
  Debug::DebugManager::Log("The options cannot be read from the save database " +
                           Utility::FromFileSystem(connection.FileName()) + ": " + unreadRow +
                           "; they keep their defaults in this run, and the stored ones are kept.");
}

// A row deleted by hand is made again at once, with the options' defaults.
void Preference::RemakeRow(SQLite::Connection& connection) {
  const std::string database = "The save database " + Utility::FromFileSystem(connection.FileName());
  if (Serialize(connection))
    Debug::DebugManager::Log(database + " lacked its options row: it was made again with the default options.");
  else
    connection.LogFailure(database + " lacks its options row, which cannot be made again; the options keep their "
                                     "defaults");
}

// The save screens look the stored numbers up among their slots.
void Preference::ClampSaveIds() {
  const auto clamp = [](int& id, int low, int high, const char* column) {
    const int kept = std::clamp(id, low, high);
    if (kept == id) return;
    Debug::DebugManager::Log(std::string(column) + " " + std::to_string(id) + " is out of range: " +
                             std::to_string(kept) + " is used");
    id = kept;
  };
  clamp(lastsaveid, kFirstSlot, kLastSlot, "lastsaveid");
  if (lastquicksaveid != 0) clamp(lastquicksaveid, kFirstQuickSave, kLastQuickSave, "lastquicksaveid");
}

void Preference::DeserializeCharacterVoice(SQLite::Connection& connection) {
  auto statement = connection.Prepare("SELECT play, name FROM charactervoicedata");
  if (!statement) {
    // A save database that is not open was named when it was opened.
    if (connection.IsOpen())
      Debug::DebugManager::Log("The voice switches cannot be read from the save database " +
                               Utility::FromFileSystem(connection.FileName()) + ": " + connection.LastError());
    return;
  }
  ClearCharacterVoices();
  while (statement->Step()) {
    auto voice = std::make_unique<CharacterVoice>();
    int play = 0;
    statement->GetInt(0, play);
    voice->play = play;
    statement->GetText(1, voice->name);
    characterVoices.push_back(std::move(voice));
  }
}

std::string Preference::GetCharacterVoiceName(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= characterVoices.size()) return std::string();
  return characterVoices[position]->name;
}

void Preference::ClearCharacterVoices() { characterVoices.clear(); }

}  // namespace Variable
