#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "io/FakePlayScreen.h"
#include "io/SaveManager.h"
#include "platform/gl/ImageCodec.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"
#include "support/SaveDatabase.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/VariableManager.h"

namespace {

using Fault = TestSupport::FaultyDisk::Fault;
using Kill = TestSupport::FaultyDisk::Kill;

// A disk that fails as a full, read-only or failing one would, under a save database with
// one earlier slot and one earlier quick save.
class SaveManagerFaultTest : public testing::Test {
protected:
  SaveManagerFaultTest() {
    saves.folder.settingManager->system.dayFlagName = "日付";
    variables.Add("日付");
    SaveAs(1, kSlot);
    SaveAs(1, kQuickSave);
    SaveAs(1, kOther);
  }

  static constexpr int kSlot = 9;
  static constexpr int kQuickSave = 100;
  static constexpr int kOther = 4;

  SQLite::Connection& SaveData() { return saves.databases.saveData; }
  std::string SaveFile(const std::string& name) { return saves.folder.SaveFile(name); }
  // A play whose script line, day and delayed command tell which save it was.
  void Play(int mark) {
    playData.scriptLine = mark;
    variables.SetValue("日付", mark);
    screen.pending = {"wait" + std::to_string(mark)};
  }
  void SaveAs(int mark, int id) {
    Play(mark);
    std::ofstream(SaveFile("thumbnail.qze"), std::ios::binary) << "picture " << mark;
    ASSERT_TRUE(manager.Save(id, screen)) << id;
  }
  // The play that the id loads, or -1.
  int Loaded(int id) {
    Play(0);
    if (!manager.Load(screen, id)) return -1;
    EXPECT_EQ(variables.GetValue("日付"), playData.scriptLine);
    EXPECT_EQ(screen.pending, std::vector<std::string>{"wait" + std::to_string(playData.scriptLine)});
    return playData.scriptLine;
  }
  std::string IntegrityCheck() {
    auto check = SaveData().Prepare("PRAGMA integrity_check");
    std::string verdict;
    if (check && check->Step()) check->GetText(0, verdict);
    return verdict;
  }
  // The save database as the next start finds it.
  void Restart() {
    saves.databases.CloseAll();
    saves.databases.OpenSaveData();
    saves.databases.OpenHistory();
  }
  // The save database and the pictures as the next start leaves them.
  void StartAgain() {
    Restart();
    IO::SaveManager nextStart;
  }
  // The bytes of a picture in the save folder, or "none".
  std::string Picture(const std::string& name) {
    const std::string path = SaveFile(name);
    return access(path.c_str(), F_OK) == 0 ? TestSupport::ReadBytes(path) : "none";
  }

  TestSupport::FaultyDisk disk;
  TestSupport::SaveDatabase saves;
  Variable::Preference preference;
  Variable::PlayData playData;
  Variable::VariableManager variables;
  Audio::SoundManager sound;
  IO::SaveManager manager;
  FakePlayScreen screen;
};

// The colour of every pixel of a slot's picture as 0xRRGGBB, 0 for a picture that is
// not one colour, -1 for none.
int PictureColour(const std::string& path) {
  const std::string bytes = TestSupport::ReadBytes(path);
  Platform::Image picture;
  Platform::ImageInfo info;
  std::string error;
  if (!Platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, info, error))
    return -1;
  const std::uint8_t* first = picture.pixels.data();
  for (std::size_t p = 0; p < picture.pixels.size(); p += 4)
    if (!std::equal(first, first + 4, &picture.pixels[p])) return 0;
  return first[2] << 16 | first[1] << 8 | first[0];
}

// A screen of one colour, 0xRRGGBB.
Platform::Image Screen(int colour) {
  Platform::Image screen{64, 36, {}};
  for (int p = 0; p < 64 * 36; ++p)
    screen.pixels.insert(screen.pixels.end(), {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                               static_cast<std::uint8_t>(colour >> 16), 255});
  return screen;
}

constexpr int kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A picture that cannot be written, in a folder that cannot be written either, leaves the
// earlier moment's picture in place: no later save gets it, and the next picture taken
// once the folder is writable again goes with the next save.
TEST_F(SaveManagerFaultTest, APictureTheFolderCannotTakeGoesWithNoLaterSave) {
  saves.folder.settingManager->system.save.thumnailSize = {16, 9};
  manager.TakeThumbnail(Screen(kRed));
  ASSERT_TRUE(manager.Save(kOther, screen));
  ASSERT_EQ(PictureColour(SaveFile("04.qzei")), kRed);
  {
    TestSupport::ReadOnlyFolder readOnly(SaveFile(""));
    manager.TakeThumbnail(Screen(kGreen));
  }
  EXPECT_NE(saves.Log().find("The thumbnail " + SaveFile("thumbnail.qze") + " cannot be written: Permission denied"),
            std::string::npos)
      << saves.Log();
  ASSERT_TRUE(manager.Save(kSlot, screen));
  EXPECT_EQ(PictureColour(SaveFile("09.qzei")), -1) << "the earlier picture went with the save";
  ASSERT_TRUE(manager.Save(kQuickSave, screen));
  EXPECT_EQ(PictureColour(SaveFile("64.qzei")), -1);
  EXPECT_EQ(PictureColour(SaveFile("04.qzei")), kRed);

  manager.TakeThumbnail(Screen(kBlue));
  ASSERT_TRUE(manager.Save(kSlot, screen));
  EXPECT_EQ(PictureColour(SaveFile("09.qzei")), kBlue);
}

// The quick saves' pictures go with their rows, and stay while the rows could not be
// deleted; the slots keep theirs.
TEST_F(SaveManagerFaultTest, TheQuickSavesPicturesGoWithTheirRows) {
  SaveAs(1, kQuickSave + 1);
  SaveAs(1, IO::SaveManager::kLastQuickSave);
  const std::string quickPictures[] = {SaveFile("64.qzei"), SaveFile("65.qzei"), SaveFile("c8.qzei")};
  disk.Inject(Fault::ReadOnly);
  EXPECT_FALSE(manager.DeleteQuickSaves(SaveData()));
  disk.Clear();
  for (const std::string& picture : quickPictures) EXPECT_EQ(TestSupport::ReadBytes(picture), "picture 1") << picture;
  EXPECT_EQ(Loaded(kQuickSave), 1);

  EXPECT_TRUE(manager.DeleteQuickSaves(SaveData()));
  for (const std::string& picture : quickPictures) EXPECT_NE(access(picture.c_str(), F_OK), 0) << picture;
  EXPECT_FALSE(manager.ValidateSlot(kQuickSave, SaveData()));
  EXPECT_EQ(TestSupport::ReadBytes(SaveFile("09.qzei")), "picture 1");
  EXPECT_EQ(Loaded(kSlot), 1);
}

struct FaultCase {
  const char* name;
  Fault fault;
  std::int64_t budget;
  const char* cause;
};

const FaultCase kFaults[] = {
    {"full disk", Fault::Full, 0, "database or disk is full"},
    {"disk full half-way", Fault::Full, 6000, "database or disk is full"},
    {"read-only", Fault::ReadOnly, 0, "attempt to write a readonly database"},
    {"failing device", Fault::IoError, 0, "disk I/O error"},
};

// Each save path, each fault: the save fails and says why, the earlier saves and their
// pictures stay whole, the next save once the fault is gone is kept across a restart.
TEST_F(SaveManagerFaultTest, ASaveTheDiskRefusesFailsWithItsCauseAndKeepsEverySaveReportedDone) {
  for (const int id : {kSlot, kQuickSave}) {
    for (const FaultCase& c : kFaults) {
      SCOPED_TRACE(std::string(c.name) + ", id " + std::to_string(id));
      saves.log.Clear();
      const std::string picture = SaveFile(id == kSlot ? "09.qzei" : "64.qzei");
      const std::string earlierPicture = TestSupport::ReadBytes(picture);
      disk.Inject(c.fault, c.budget);
      Play(2);
      std::ofstream(SaveFile("thumbnail.qze"), std::ios::binary) << "picture 2";
      EXPECT_FALSE(manager.Save(id, screen));
      EXPECT_GT(disk.Failures(), 0);
      EXPECT_NE(saves.Log().find(IO::SaveManager::SavedPlayName(id) +
                                 " was not saved, and the earlier save in it is kept: " + c.cause),
                std::string::npos)
          << saves.Log();
      disk.Clear();

      EXPECT_EQ(IntegrityCheck(), "ok");
      EXPECT_EQ(Loaded(id), 1);
      EXPECT_EQ(Loaded(kOther), 1);
      EXPECT_EQ(TestSupport::ReadBytes(picture), earlierPicture);

      SaveAs(3, id);
      Restart();
      EXPECT_EQ(IntegrityCheck(), "ok");
      EXPECT_EQ(Loaded(id), 3);
      EXPECT_EQ(Loaded(kOther), 1);
      EXPECT_EQ(TestSupport::ReadBytes(picture), "picture 3");
      SaveAs(1, id);
    }
  }
}

// Another program holds the save database: in a write of its own (BEGIN IMMEDIATE: a database
// browser with unsaved edits), which lets reads through, so that the save meets it at its first
// write, or in BEGIN EXCLUSIVE, which the save meets at its read of the slot. Either way the save
// is out of reach after one wait, says so in one line and writes nothing; the earlier save and
// its picture stay.
TEST_F(SaveManagerFaultTest, ASaveThatMeetsAnotherProgramsLockIsOutOfReachAfterOneWait) {
  int waits = 0;
  disk.CountLockWaits(waits);
  const std::string path = SaveData().FileName();
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    for (const int id : {kSlot, kQuickSave}) {
      SCOPED_TRACE(std::string(lock) + ", id " + std::to_string(id));
      SQLite::Connection other;
      ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
      ASSERT_TRUE(other.Execute(lock));
      saves.log.Clear();
      waits = 0;
      SaveData().WaitForLocksAgain();  // each save is a click of its own
      Play(2);
      std::ofstream(SaveFile("thumbnail.qze"), std::ios::binary) << "picture 2";
      const IO::SaveResult result = manager.Save(id, screen);
      EXPECT_FALSE(result.written);
      EXPECT_TRUE(result.outOfReach);
      EXPECT_EQ(waits, 1) << "one wait, not one a statement";
      const std::vector<std::string> lines = saves.log.Lines();
      ASSERT_EQ(lines.size(), 1u) << saves.Log();
      EXPECT_EQ(lines[0].rfind(IO::SaveManager::SavedPlayName(id) + " was not saved", 0), 0u) << lines[0];
      EXPECT_TRUE(lines[0].ends_with(": database is locked")) << lines[0];
      other.Close();
      EXPECT_EQ(Loaded(id), 1);
      EXPECT_EQ(Picture(id == kSlot ? "09.qzei" : "64.qzei"), "picture 1");
    }
  }
}

// As SQLite's own tests do: the disk fills after every amount of bytes a save writes, also
// within its commit. The slot shows the picture of the save it holds, in the same run and
// at the next start.
TEST_F(SaveManagerFaultTest, ADiskFillingAtAnyPointOfASaveLeavesTheEarlierSaveOrTheNewOne) {
  bool saved = false;
  for (std::int64_t budget = 0; !saved && budget < (1 << 20); budget += 512) {
    SCOPED_TRACE(budget);
    std::ofstream(SaveFile("thumbnail.qze"), std::ios::binary) << "picture 2";
    disk.Inject(Fault::Full, budget);
    Play(2);
    saved = manager.Save(kSlot, screen);
    disk.Clear();
    const std::string own = saved ? "picture 2" : "picture 1";
    EXPECT_EQ(Picture("09.qzei"), own);
    StartAgain();
    EXPECT_EQ(IntegrityCheck(), "ok");
    EXPECT_EQ(Loaded(kSlot), saved ? 2 : 1);
    EXPECT_EQ(Loaded(kOther), 1);
    EXPECT_EQ(Picture("09.qzei"), own) << "at the next start";
    EXPECT_EQ(Picture("04.qzei"), "picture 1");
  }
  EXPECT_TRUE(saved);
}

// A save of a slot killed before its commit keeps the earlier save and, from the next
// start on, its picture, unless a newer picture has taken the slot's name since; after the
// commit it holds the new one, with its picture or none, never the other's. The next start
// clears what the kill left half-done.
TEST_F(SaveManagerFaultTest, ASaveKilledAtItsCommitShowsNoOtherSavesPicture) {
  const struct {
    const char* name;
    Kill moment;
    const char* newer;  // the picture written under the slot's name after the kill, or null
    int kept;
    std::vector<std::string> pictures;
  } kills[] = {
      {"before the commit", Kill::BeforeCommit, nullptr, 1, {"picture 1"}},
      {"before the commit, a newer picture in place since", Kill::BeforeCommit, "picture 3", 1, {"picture 3"}},
      {"after the commit", Kill::AfterCommit, nullptr, 2, {"picture 2", "none"}},
  };
  for (const auto& c : kills) {
    SCOPED_TRACE(c.name);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Play(2);
      std::ofstream(SaveFile("thumbnail.qze"), std::ios::binary) << "picture 2";
      disk.KillAt(c.moment);
      manager.Save(kSlot, screen);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save ended before the kill";
    if (c.newer) std::ofstream(SaveFile("09.qzei"), std::ios::binary) << c.newer;

    StartAgain();
    EXPECT_EQ(IntegrityCheck(), "ok");
    EXPECT_EQ(Loaded(kSlot), c.kept);
    EXPECT_EQ(Loaded(kOther), 1);
    const std::string picture = Picture("09.qzei");
    EXPECT_TRUE(std::ranges::find(c.pictures, picture) != c.pictures.end()) << "the slot shows " << picture;
    EXPECT_EQ(Picture("04.qzei"), "picture 1");
    for (const auto& entry : std::filesystem::directory_iterator(SaveFile("")))
      EXPECT_NE(entry.path().filename().string().rfind("09.qzei.", 0), 0u) << entry.path();
    SaveAs(1, kSlot);
  }
}

// The player deleted the save database after a save was killed before its commit, and its
// journal stayed: the start sets the journal aside, saying so, rather than rolling it into
// the database it makes anew, and puts back no picture on its account.
TEST_F(SaveManagerFaultTest, AJournalWhoseDatabaseIsGoneTakesNoPartInTheNewOne) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Play(2);
    std::ofstream(SaveFile("thumbnail.qze"), std::ios::binary) << "picture 2";
    disk.KillAt(Kill::BeforeCommit);
    manager.Save(kSlot, screen);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save ended before the kill";
  const std::string journal = SaveFile("savedata.qzed-journal");
  const std::string journalBytes = TestSupport::ReadBytes(journal);
  ASSERT_FALSE(journalBytes.empty());
  ASSERT_EQ(Picture("09.qzei.before"), "picture 1");
  std::filesystem::remove(SaveFile("savedata.qzed"));
  saves.log.Clear();

  Restart();
  ASSERT_TRUE(saves.databases.EnsureSaveData()) << saves.Log();
  IO::SaveManager nextStart;
  EXPECT_EQ(IntegrityCheck(), "ok");
  for (const char* table : {"playdata", "playvariable", "waitingcommand"})
    EXPECT_EQ(TestSupport::SaveDatabase::Number(SaveData(), std::string("SELECT count(*) FROM ") + table), 0) << table;
  EXPECT_FALSE(manager.serializer.Exists(SaveData(), kSlot));
  EXPECT_EQ(Picture("09.qzei"), "none");

  std::vector<std::string> aside, lines;
  for (const auto& entry : std::filesystem::directory_iterator(SaveFile(""))) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(name.rfind("09.qzei.", 0), 0u) << name;
    if (name.rfind("savedata.qzed-journal.damaged-", 0) == 0) aside.push_back(entry.path().string());
  }
  EXPECT_FALSE(std::filesystem::exists(journal));
  ASSERT_EQ(aside.size(), 1u) << saves.Log();
  EXPECT_EQ(TestSupport::ReadBytes(aside[0]), journalBytes) << "kept for recovery";
  for (const std::string& line : saves.log.Lines())
    if (line.find(journal) != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << saves.Log();
  EXPECT_NE(lines[0].find("moved to " + aside[0]), std::string::npos) << lines[0];
}

}  // namespace
