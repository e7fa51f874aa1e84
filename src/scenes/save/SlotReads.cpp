/*
 * Keeps one failure cause for a round of save database reads. Prepare and Find both go through
 * Reach, which gives up at once once a cause is noted, and NoteFailure records a failed read so
 * that the remaining reads fail without waiting. Begin forgets the cause, and TellGreyed logs it
 * once per object.
 */
#include "scenes/save/SlotReads.h"

#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "sqlite/PreparedStatement.h"

namespace Scenes {

void SlotReads::Begin() { cause.clear(); }

// Succeeds only when no save database is kept unread, or the retry of it succeeds, and the
// database is then open; when the retry fails, the reason it is out of reach becomes the cause.
bool SlotReads::Reach() {
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!databases || !cause.empty()) return false;
  if (databases->KeptUnread().empty() || databases->RetryUnreadSaveData()) return databases->saveData.IsOpen();
  cause = databases->SaveDataOutOfReach();
  return false;
}

std::unique_ptr<SQLite::PreparedStatement> SlotReads::Prepare(const char* sql) {
  if (!Reach()) return nullptr;
  auto statement = IO::DataBaseManager::GetInstance()->saveData.Prepare(sql);
  if (!statement) NoteFailure();
  return statement;
}

IO::SlotHolds SlotReads::Find(int playDataId) {
  auto* saves = IO::SaveManager::GetInstance();
  if (!saves) return IO::SlotHolds::Nothing;
  // A closed database with no cause gives Nothing; a noted cause gives Unread.
  if (!Reach()) return cause.empty() ? IO::SlotHolds::Nothing : IO::SlotHolds::Unread;
  const IO::SlotHolds holds = saves->CheckSlot(playDataId, IO::DataBaseManager::GetInstance()->saveData);
  if (holds == IO::SlotHolds::Unread) NoteFailure();
  return holds;
}

void SlotReads::NoteFailure() { cause = IO::SaveManager::SaveDataUnread(); }

void SlotReads::TellGreyed() {
  // toldGreyed is never reset, not even by Begin, so the log line comes once per object.
  if (cause.empty() || toldGreyed) return;
  toldGreyed = true;
  Debug::DebugManager::Log("The slots are shown greyed: " + cause);
}

}  // namespace Scenes
