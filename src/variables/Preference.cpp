#include "variables/Preference.h"

#include <algorithm>
#include <string>

#include "debug/DebugManager.h"
#include "platform/text/FontFaces.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "util/TextUtility.h"

namespace Variable {
namespace {

// The systemdata columns from position 2 on, in their order.
constexpr int Preference::*kSystemDataColumns[] = {
    &Preference::lastsaveid,     &Preference::lastquicksaveid,    &Preference::messagespeed,
    &Preference::automodespeed,  &Preference::skipmode,           &Preference::jumpmode,
    &Preference::selectstop,     &Preference::fullscreen,         &Preference::heroinefacevisible,
    &Preference::cursorautomode, &Preference::designcursor,       &Preference::screenfade,
    &Preference::bgmvolume,      &Preference::sevolume,           &Preference::voicevolume,
    &Preference::voicebgmcontrol,
};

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

bool Preference::Serialize(SQLite::Connection& connection) {
  auto statement = connection.Prepare(
      "UPDATE systemdata SET version = ?, lastsaveid = ?, lastquicksaveid = ?, messagespeed = ?, automodespeed = ?, "
      "skipmode = ?, jumpmode = ?, selectstop = ?, fullscreen = ?, heroinefacevisible = ?, cursorautomode = "
      "?,designcursor = ?, screenfade = ?, bgmvolume = ?, sevolume = ?, voicevolume = ?, voicebgmcontrol = ? where "
      "id = 0");
  if (!statement) return false;
  SQLite::Transaction transaction(connection);
  statement->Reset();
  bool bound = statement->BindInt(1, 0);
  int index = 2;
  for (int Preference::*field : kSystemDataColumns) bound = statement->BindInt(index++, this->*field) && bound;
  return bound && statement->Execute() && transaction.Commit();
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
  auto statement = connection.Prepare("SELECT * FROM systemdata");
  if (!statement || !statement->Step()) {
    Debug::DebugManager::Log("preference deserialize error");
    return;
  }
  int column = 2;
  for (int Preference::*field : kSystemDataColumns) statement->GetInt(column++, this->*field);
  ClampSaveIds();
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
    Debug::DebugManager::Log("deserialize charactervoice error");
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
