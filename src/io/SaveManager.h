#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "io/PlayDataSerializer.h"
#include "util/Singleton.h"

namespace Platform {
struct Image;
}
namespace SQLite {
class Connection;
class PreparedStatement;
}

namespace IO {

class IBacklog;
class IPlayScreen;
class PendingFile;

// Whether a save was written, and when it was not, why as far as its caller must know.
struct SaveResult {
  bool written = false;
  // The save database could not take it: another program holds it, or it cannot be opened
  // or made. Nothing else can be written into it now.
  bool outOfReach = false;
  // Asked as a truth value, a save tells whether it was written.
  operator bool() const { return written; }
};

// Saves a play under a play-data id and restores it: save slots 0 to 99 and quick saves
// 100 to 200 in the save database, each with a picture, and a backlog snapshot per page
// in the history database from id 500. A play is saved whole or not at all.
class SaveManager : public Utility::Singleton<SaveManager> {
public:
  static constexpr int kSlotCount = 100;
  static constexpr int kFirstQuickSave = 100;
  static constexpr int kLastQuickSave = 200;
  static constexpr int kFirstSnapshot = 500;

  // Removes pictures left half-written by an interrupted save, and puts back the earlier
  // picture of a save cut short before its commit.
  SaveManager();
  ~SaveManager() override = default;

  // Writes the play into the save database and gives the slot the last picture taken.
  // Not written, with the id's earlier save and picture untouched, when it could not be.
  SaveResult Save(int playDataId, IPlayScreen& screen);
  // Restores the play saved under the id; the backlog starts empty. False, with a line
  // naming the save and the reason and nothing of the play on screen changed, when the
  // saved play cannot go on.
  bool Load(IPlayScreen& screen, int playDataId);
  // Writes a snapshot of the play into the history database under the next snapshot id.
  bool SaveHistory(IPlayScreen& screen);
  // Deletes every snapshot; the next one is 500 again.
  void DeleteSnapshots();
  // Keeps the captured screen, scaled to the thumbnail size, as the picture the next saves
  // get; after an empty capture or one that cannot be written they get none.
  void TakeThumbnail(const Platform::Image& screen);
  // Deletes the quick saves' rows and, once they are gone, their pictures; false, with
  // the pictures kept, when a table's rows could not be deleted.
  bool DeleteQuickSaves(SQLite::Connection& connection);
  // The save folder, the id in lower-case hexadecimal (at least two digits), ".qzei".
  std::string GetThumbnailPath(int playDataId) const;
  // What the id holds; the picture of a slot without a play is removed, and that of a slot
  // that could not be read is kept.
  SlotHolds CheckSlot(int playDataId, SQLite::Connection& connection);
  // Whether the id holds a play, as CheckSlot.
  bool ValidateSlot(int playDataId, SQLite::Connection& connection) {
    return CheckSlot(playDataId, connection) == SlotHolds::Save;
  }
  // Why the save database could not be read just now: "the save database … cannot be read:
  // database is locked".
  static std::string SaveDataUnread();
  // The id the next quick save goes to.
  int GetQuickSaveId() const;
  // The save as the save screen and the quick-load list show it: "save slot 003" for
  // slot 2, "quick save 005" for quick save 105.
  static std::string SavedPlayName(int playDataId);
  // The time of the save date in the first column of the row `select` stands on; false
  // when it is not a date, which is said once per start and save.
  bool ReadSaveDate(SQLite::PreparedStatement& select, int playDataId, std::int64_t& time);

  int historyCounter = kFirstSnapshot;
  PlayDataSerializer serializer;
  // Dropped when a play is loaded; null while there is no backlog.
  IBacklog* backlog = nullptr;

private:
  // The picture a slot's save stages and the one its earlier save had.
  struct SlotPicture;

  std::string GetThumbnailWorkPath() const;
  // Stages a copy of the last picture taken as the slot's picture; false when there is
  // a picture that could not be copied.
  bool CopyThumbnail(PendingFile& picture);
  // Stages the slot's picture and, last before the commit, takes the earlier one out of
  // its place, so that a kill after the commit leaves the slot without a picture rather
  // than with the other save's (one before it leaves the earlier picture to the next
  // start to put back); false when the earlier one cannot be moved.
  bool StagePicture(SlotPicture& picture);
  // The whole play in one transaction: false, with nothing written, on any failure.
  bool WritePlay(SQLite::Connection& connection, int playDataId, IPlayScreen& screen, SlotPicture* picture);
  void Bookkeep(int playDataId);
  void RemoveLeftOverPictures();

  // The work file holds the picture of an earlier moment that could not be removed.
  bool workPictureStale = false;
  std::set<int> datesReported;
  // The line said of the last page the backlog could not keep, until a page is kept: page
  // after page mostly meets one cause, said once.
  std::string toldSnapshotFailure;
};

}  // namespace IO
