#include "io/SaveManager.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/IBacklog.h"
#include "io/IPendingCommands.h"
#include "io/IPlayScreen.h"
#include "io/LoosePath.h"
#include "io/PendingFile.h"
#include "io/SavePart.h"
#include "io/ThumbnailImage.h"
#include "platform/gl/ImageCodec.h"
#include "platform/system/Folders.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace IO {
namespace {

// The message, followed by its cause when there is one.
std::string WithCause(const std::string& message, const std::string& cause) {
  return cause.empty() ? message : message + ": " + cause;
}

// Why a snapshot could not be written. The history takes its tables from the save
// database, so without one it has none.
std::string SnapshotFailure(const DataBaseManager& databases) {
  if (databases.saveData.IsOpen() || databases.HistoryHasTables()) return databases.history.LastError();
  if (databases.KeptUnread().empty() && databases.SaveDataFailure().empty())
    return "the save database cannot be opened";
  return databases.SaveDataOutOfReach();
}

// A write into the save folder that failed says so, unless the start told the player that
// nothing will be saved.
void LogWriteFailure(const std::string& message) {
  auto* databases = DataBaseManager::GetInstance();
  if (!databases || !databases->saveData.FailuresQuiet()) Debug::DebugManager::Log(message);
}

// Text that a line of the terminal can show as it is: no control characters.
bool Printable(const std::string& text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

std::string SaveFolder() {
  auto* files = FileManager::GetInstance();
  return files ? files->GetPath(Save) : std::string();
}

}  // namespace

struct SaveManager::SlotPicture {
  PendingFile taken;
  FileSetAside earlier;
};

SaveManager::SaveManager() { RemoveLeftOverPictures(); }

// The save screen numbers its panels from 001, the quick-load list its rows from 000.
std::string SaveManager::SavedPlayName(int playDataId) {
  char shown[16];
  if (playDataId < kFirstQuickSave) {
    std::snprintf(shown, sizeof shown, "%03d", playDataId + 1);
    return std::string("save slot ") + shown;
  }
  std::snprintf(shown, sizeof shown, "%03d", playDataId - kFirstQuickSave);
  return std::string("quick save ") + shown;
}

bool SaveManager::ReadSaveDate(SQLite::PreparedStatement& select, int playDataId, std::int64_t& time) {
  // Asked before the read, which converts what it reads.
  const bool text = select.IsText(0);
  std::string date;
  if (!select.GetText(0, date)) return false;
  if (Variable::PlayData::ParseSaveDate(date, time)) return true;
  if (datesReported.insert(playDataId).second) {
    const std::string why = text && Printable(date) ? date + " does not parse" : "is not readable text";
    Debug::DebugManager::Log(SavedPlayName(playDataId) + " is shown empty: its save date " + why);
  }
  return false;
}

SaveResult SaveManager::Save(int playDataId, IPlayScreen& screen) {
  auto* databases = DataBaseManager::GetInstance();
  if (!databases) return {};
  const std::string name = SavedPlayName(playDataId);
  // While the save database could not be read, the screens showed none of its saves.
  const bool unseen = !databases->KeptUnread().empty();
  // Rows written to a save database that is not complete would be lost at the end.
  if (!databases->ReachSaveData()) {
    Debug::DebugManager::Log(name + " was not saved: " + databases->SaveDataOutOfReach());
    return {.outOfReach = true};
  }
  // The pictures are the player's when root's game saves on the player's saves.
  const Platform::AsDataFolderOwner owner;
  const std::string picturePath = Utility::ToUtf8(GetThumbnailPath(playDataId));
  SlotPicture picture{PendingFile(picturePath), FileSetAside(picturePath)};
  const SlotHolds holds = serializer.Find(databases->saveData, playDataId);
  // Another program's lock: nothing is known of the save the slot may hold.
  if (holds == SlotHolds::Unread) {
    Debug::DebugManager::Log(name + " was not saved: " + SaveDataUnread());
    return {.outOfReach = true};
  }
  const bool earlier = holds == SlotHolds::Save;
  if (unseen && earlier) {
    Debug::DebugManager::Log(name + " was not saved, and the earlier save in it is kept: the save database could not "
                                    "be read until now, so no screen showed that save");
    return {};
  }
  if (!WritePlay(databases->saveData, playDataId, screen, &picture)) {
    const char* what = earlier ? " was not saved, and the earlier save in it is kept" : " was not saved";
    LogWriteFailure(WithCause(name + what, databases->saveData.LastError()));
    // The write's own failure, which its transaction kept.
    return {.outOfReach = databases->saveData.FoundLocked()};
  }
  if (picture.taken.IsWritten() && !picture.taken.Commit())
    Debug::DebugManager::Log(WithCause(name + " was saved without its picture", std::strerror(errno)));
  picture.earlier.Drop();
  Bookkeep(playDataId);
  return {.written = true};
}

bool SaveManager::Load(IPlayScreen& screen, int playDataId) {
  auto* databases = DataBaseManager::GetInstance();
  if (!databases) return false;
  // Refused before anything of the play on screen changes, so that the player stays where
  // the load came from.
  std::string refusal =
      databases->RetryUnreadSaveData() ? databases->UnreadableSaves() : databases->SaveDataOutOfReach();
  if (refusal.empty()) refusal = screen.ResumeRefusal(databases->saveData, playDataId);
  if (!refusal.empty()) {
    Debug::DebugManager::Log(SavedPlayName(playDataId) + " cannot be loaded: " + refusal);
    return false;
  }
  for (const SavePart& part : SavePartsInOrder())
    if (part.unload) part.unload();
  DeleteSnapshots();
  if (backlog) backlog->DropPages();
  return serializer.LoadPlayData(screen, playDataId, databases->saveData);
}

bool SaveManager::SaveHistory(IPlayScreen& screen) {
  auto* databases = DataBaseManager::GetInstance();
  if (!databases) return false;
  const int playDataId = historyCounter < 1 ? kFirstSnapshot : historyCounter;
  // While the save database the start could not read is kept, the history has none of its
  // tables to keep a page in, and the start's line said why.
  const bool unreached = !databases->HistoryHasTables() && !databases->KeptUnread().empty();
  const bool written = !unreached && WritePlay(databases->history, playDataId, screen, nullptr);
  if (written) toldSnapshotFailure.clear();
  if (!written && !unreached) {
    std::string line =
        WithCause("The backlog cannot return to this page, which could not be kept", SnapshotFailure(*databases));
    if (line != toldSnapshotFailure) Debug::DebugManager::Log(line);
    toldSnapshotFailure = std::move(line);
  }
  // The numbering follows the backlog's pages also past a snapshot that failed.
  Bookkeep(playDataId);
  return written;
}

void SaveManager::DeleteSnapshots() {
  // Until the save database is reached the history has no tables, and so no snapshot to delete.
  auto* databases = DataBaseManager::GetInstance();
  if (databases && databases->HistoryHasTables() && !serializer.DeleteHistory(databases->history))
    databases->history.LogFailure("The backlog's snapshots were not deleted");
  historyCounter = kFirstSnapshot;
}

bool SaveManager::WritePlay(SQLite::Connection& connection, int playDataId, IPlayScreen& screen,
                            SlotPicture* picture) {
  SQLite::Transaction transaction(connection);
  if (!connection.InTransaction()) return false;
  IPendingCommands* pending = screen.GetPendingCommands();
  bool written = serializer.DeleteSlot(connection, playDataId) &&
                 (!pending || pending->SavePending(connection, playDataId));
  for (const SavePart& part : SavePartsInOrder())
    written = written && (!part.save || part.save(connection, playDataId, screen));
  // The writers that return nothing report a failure through their rolled-back part.
  return written && connection.RolledBackParts() == 0 && serializer.SaveObjects(connection, playDataId, screen) &&
         (!picture || StagePicture(*picture)) && transaction.Commit();
}

bool SaveManager::StagePicture(SlotPicture& picture) {
  if (!CopyThumbnail(picture.taken)) return false;
  if (picture.earlier.SetAside()) return true;
  LogWriteFailure(std::string("The earlier thumbnail of the save cannot be moved aside: ") + std::strerror(errno));
  return false;
}

bool SaveManager::DeleteQuickSaves(SQLite::Connection& connection) {
  if (!serializer.DeleteQuickSaves(connection)) return false;
  const Platform::AsDataFolderOwner owner;
  for (int id = kFirstQuickSave; id <= kLastQuickSave; ++id) {
    const std::string path = Utility::ToUtf8(GetThumbnailPath(id));
    if (unlink(path.c_str()) == 0) SyncFolderOf(path);
  }
  return true;
}

bool SaveManager::CopyThumbnail(PendingFile& picture) {
  // The picture of an earlier moment that could not be replaced goes with no save.
  if (workPictureStale) {
    const std::string workPath = Utility::ToUtf8(GetThumbnailWorkPath());
    if (unlink(workPath.c_str()) == 0) SyncFolderOf(workPath);
    return true;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadLooseFile(GetThumbnailWorkPath(), bytes)) return true;
  if (picture.Write(bytes)) return true;
  LogWriteFailure(std::string("The thumbnail of the save cannot be written: ") + std::strerror(errno));
  return false;
}

void SaveManager::Bookkeep(int playDataId) {
  if (playDataId >= kFirstSnapshot) {
    historyCounter = playDataId + 1;
    return;
  }
  auto* preference = Variable::Preference::GetInstance();
  if (!preference) return;
  if (playDataId < kSlotCount)
    preference->lastsaveid = playDataId;
  else
    preference->lastquicksaveid = playDataId < kLastQuickSave ? playDataId + 1 : kFirstQuickSave;
}

void SaveManager::TakeThumbnail(const Platform::Image& screen) {
  // A picture of an earlier moment must never become a later save's: until the new one
  // is in place, the work file, when it could not be removed, goes with no save.
  workPictureStale = true;
  const Platform::AsDataFolderOwner owner;
  const std::string workPath = Utility::ToUtf8(GetThumbnailWorkPath());
  if (unlink(workPath.c_str()) == 0) SyncFolderOf(workPath);
  if (screen.pixels.empty()) return;
  const auto& size = Setting::SettingManager::GetInstance()->system.save.thumnailSize;
  if (size.width > Platform::kMaxImageSide || size.height > Platform::kMaxImageSide) {
    Debug::DebugManager::Log("thumbnail size out of range");
    return;
  }
  std::vector<std::uint8_t> png;
  if (!Platform::EncodePng(ScaleThumbnail(screen, size.width, size.height).pixels.data(), size.width, size.height,
                           png))
    return;
  PendingFile work(workPath);
  if (work.Write(png) && work.Commit()) {
    workPictureStale = false;
    return;
  }
  // A save folder that is not there (a level of it cannot be made) was named by its own line.
  const int cause = errno;
  if (cause != ENOENT && cause != ENOTDIR)
    LogWriteFailure("The thumbnail " + Utility::FromFileSystem(workPath) +
                    " cannot be written: " + std::strerror(cause));
}

std::string SaveManager::GetThumbnailPath(int playDataId) const {
  char name[16];
  std::snprintf(name, sizeof name, "%02x.qzei", static_cast<unsigned>(playDataId));
  return SaveFolder() + name;
}

std::string SaveManager::GetThumbnailWorkPath() const { return SaveFolder() + "thumbnail.qze"; }

SlotHolds SaveManager::CheckSlot(int playDataId, SQLite::Connection& connection) {
  const SlotHolds holds = serializer.Find(connection, playDataId);
  // A slot whose picture was lost keeps its play; a picture without a play goes.
  if (holds == SlotHolds::Nothing && playDataId >= 0 && playDataId < kSlotCount && connection.IsOpen()) {
    const Platform::AsDataFolderOwner owner;
    unlink(Utility::ToUtf8(GetThumbnailPath(playDataId)).c_str());
  }
  return holds;
}

std::string SaveManager::SaveDataUnread() {
  const auto* databases = DataBaseManager::GetInstance();
  if (!databases) return std::string();
  return "the save database " + databases->GetSaveDataPath() + " cannot be read: " + databases->saveData.LastError();
}

int SaveManager::GetQuickSaveId() const {
  auto* preference = Variable::Preference::GetInstance();
  const int stored = preference ? preference->lastquicksaveid : 0;
  if (stored >= kFirstQuickSave && stored <= kLastQuickSave) return stored;
  if (stored != 0)
    Debug::DebugManager::Log("lastquicksaveid " + std::to_string(stored) +
                             " is not a quick save id; the quick saves start again at 100");
  return kFirstQuickSave;
}

void SaveManager::RemoveLeftOverPictures() {
  const Platform::AsDataFolderOwner owner;
  const std::string folder = Utility::ToUtf8(SaveFolder());
  DIR* entries = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!entries) return;
  // A picture set aside for a save that was cut short before its commit is the earlier
  // save's, which the save database still holds.
  const auto* databases = DataBaseManager::GetInstance();
  const bool earlierSavesKept = databases && databases->SaveDataWriteCutShort();
  while (dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    std::string replaced;
    if (!PendingFile::IsLeftOver(name, replaced)) continue;
    if (!replaced.ends_with(".qzei") && replaced != "thumbnail.qze") continue;
    const bool putBack = earlierSavesKept && name == FileSetAside::AsideName(replaced) &&
                         FileSetAside::PutBack(folder + replaced);
    if (!putBack) unlink((folder + name).c_str());
  }
  closedir(entries);
}

}  // namespace IO
