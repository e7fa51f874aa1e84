/*
 * Registers a "sounddata" save part whose save, load and unload functions hand the play's database
 * connection and play-data id to the sound manager singleton, and do nothing when it does not
 * exist.
 */
#include "audio/SoundManager.h"
#include "io/SavePart.h"

namespace Audio {
namespace {

bool Save(SQLite::Connection& connection, int playDataId, IO::IPlayScreen&) {
  // A failure shows as the rolled-back part of the play's transaction.
  if (auto* sound = SoundManager::GetInstance()) sound->Serialize(connection, playDataId);
  return true;
}

void Load(SQLite::Connection& connection, int playDataId) {
  auto* sound = SoundManager::GetInstance();
  if (!sound) return;
  // Each channel is emptied first; Deserialize then unloads everything again before loading the
  // rows.
  for (int channel : {Bgm, Se, Voice}) sound->UnloadChannel(channel);
  sound->Deserialize(connection, playDataId);
}

void Unload() {
  if (auto* sound = SoundManager::GetInstance()) sound->UnloadAll();
}

ORVANE_REGISTER(Utility::Registrar<IO::SavePart>, "sounddata", {30, &Save, &Load, &Unload});

}  // namespace
}  // namespace Audio
