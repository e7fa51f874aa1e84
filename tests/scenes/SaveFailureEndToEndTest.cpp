#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "harness/SampleGame.h"
#include "io/DataBaseManager.h"
#include "io/FakePlayScreen.h"
#include "io/SaveManager.h"
#include "platform/gl/ImageCodec.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"
#include "support/GameFolder.h"
#include "support/ScriptFiles.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"

namespace {

using Fault = TestSupport::FaultyDisk::Fault;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The sample game over a disk that fails on request; each run is a start and a shut-down
// of the engine, and its log is what the run said.
class SaveFailureEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(BuildSampleGame(folder.Root()));
    folder.settingManager->system.alreadyReadTextDelimiter = "textbox";
    ASSERT_TRUE(TestSupport::WriteScripts(
        folder, {{"第一話", {"<textbox name=\"dialogue\">", "＠花子", "あ<pb>", "＠花子", "い<pb>"}}}));
  }

  // The log of one run of the engine's start-up and shut-down around `play`.
  std::string Run(const std::function<void()>& play) {
    testing::internal::CaptureStderr();
    {
      Scenes::SceneManager scenes;
      scenes.Initialize();
      play();
      scenes.Finalize();
    }
    return testing::internal::GetCapturedStderr();
  }

  static IO::SaveManager& Saves() { return *IO::SaveManager::GetInstance(); }
  static Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }
  static Variable::SystemVariableManager& System() { return *Variable::SystemVariableManager::GetInstance(); }
  static Scenario::AlreadyReadTextManager& Marks() {
    auto& marks = *Scenario::AlreadyReadTextManager::GetInstance();
    marks.RegisterScript("第一話");
    return marks;
  }
  static SQLite::Connection& SaveData() { return IO::DataBaseManager::GetInstance()->saveData; }

  bool SaveSlot(int id, const std::string& script) {
    Variable::PlayData::GetInstance()->scriptFile = script;
    return Saves().Save(id, screen);
  }
  // The script of the play the slot loads, or "none".
  std::string Loaded(int id) {
    if (!Saves().ValidateSlot(id, SaveData())) return "none";
    Variable::PlayData::GetInstance()->scriptFile.clear();
    return Saves().Load(screen, id) ? Variable::PlayData::GetInstance()->scriptFile : "unreadable";
  }
  static std::string IntegrityCheck() {
    auto check = SaveData().Prepare("PRAGMA integrity_check");
    std::string verdict;
    if (check && check->Step()) check->GetText(0, verdict);
    return verdict;
  }

  // What a run leaves when it writes: the options, a voice switch, a read mark, a system
  // variable and a slot.
  struct Written {
    int volume;
    int voice;
    int markedLine;
    int flag;
    std::string script;
  };
  void Write(const Written& w) {
    Options().bgmvolume = w.volume;
    Options().characterVoices[0]->play = w.voice;
    Marks().MarkRead("第一話", w.markedLine);
    System().SetValue("ED_A", w.flag);
  }
  void ExpectHeld(const Written& w) {
    EXPECT_EQ(IntegrityCheck(), "ok");
    EXPECT_EQ(Options().bgmvolume, w.volume);
    EXPECT_EQ(Options().characterVoices[0]->play, w.voice);
    EXPECT_TRUE(Marks().IsRead("第一話", w.markedLine));
    EXPECT_EQ(System().GetValue("ED_A"), w.flag);
    EXPECT_EQ(Loaded(3), w.script);
  }

  TestSupport::FaultyDisk disk;
  TestSupport::GameFolder folder;
  FakePlayScreen screen;
};

// The template's copy is written, but the disk is full before SQLite seeds it: saves fail
// and say so until there is room, and the first save after that is there at the next start,
// with the system variables the run held, also a flag and a name set before there was room.
TEST_F(SaveFailureEndToEndTest, AStartOnANearlyFullDiskKeepsTheSaveMadeOnceThereIsRoom) {
  disk.Inject(Fault::Full, 0);
  const std::string log = Run([&] {
    EXPECT_FALSE(SaveSlot(3, "first"));
    EXPECT_FALSE(SaveSlot(Saves().GetQuickSaveId(), "first"));
    System().SetValue("WVTED判定", 1);
    System().SetString("lastfirstname", "Hanako");
    disk.Clear();
    EXPECT_TRUE(SaveSlot(4, "second"));
    EXPECT_EQ(Loaded(4), "second");
    System().SetValue("ED_A", 1);
  });
  EXPECT_EQ(Count(log, "The save database cannot be made (its system variables cannot be written: database or "
                       "disk is full)"),
            1u)
      << log;
  EXPECT_NE(log.find("save slot 004 was not saved: the save database cannot be made: its system variables cannot be "
                     "written: database or disk is full"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("quick save 000 was not saved"), std::string::npos) << log;

  Run([&] {
    EXPECT_EQ(IntegrityCheck(), "ok");
    EXPECT_EQ(Loaded(4), "second");
    EXPECT_EQ(Loaded(3), "none");
    EXPECT_TRUE(System().Exists("TIPS_青"));
    EXPECT_EQ(System().GetValue("ED_A"), 1);
    EXPECT_EQ(System().GetValue("WVTED判定"), 1);
    EXPECT_EQ(System().GetString("lastfirstname"), "Hanako");
  });
}

// A disk that stays full for the whole run: nothing is kept, and the next start makes the
// save database again.
TEST_F(SaveFailureEndToEndTest, ASaveDatabaseThatCannotBeMadeAllRunIsMadeAtTheNextStart) {
  disk.Inject(Fault::Full, 0);
  const std::string log = Run([&] { EXPECT_FALSE(SaveSlot(3, "first")); });
  EXPECT_EQ(Count(log, "The save database cannot be made"), 1u) << log;
  EXPECT_NE(log.find("The options, voice switches, read marks and system variables were not saved: the save "
                     "database cannot be made"),
            std::string::npos)
      << log;
  EXPECT_NE(access(folder.SaveFile("savedata.qzed").c_str(), F_OK), 0);
  disk.Clear();
  Run([&] { EXPECT_TRUE(SaveSlot(3, "second")); });
  Run([&] { EXPECT_EQ(Loaded(3), "second"); });
}

// A save folder on a disk that is full at the start, or that cannot be written then: the
// save database is made before the first save once there is room, and each save before
// that fails once, with its cause, and without speaking of an earlier save.
TEST_F(SaveFailureEndToEndTest, ASaveDatabaseThatCouldNotBeMadeAtTheStartIsMadeOnceThereIsRoom) {
  const struct {
    const char* name;
    bool full;
    const char* cause;
  } cases[] = {
      {"full disk", true, "File too large"},
      {"folder that cannot be written", false, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(folder.SaveFile("savedata.qzed").c_str());
    std::optional<TestSupport::FileSizeCap> full;
    std::optional<TestSupport::ReadOnlyFolder> readOnly;
    if (c.full)
      full.emplace(8192);
    else
      readOnly.emplace(folder.SaveFile(""));
    const std::string log = Run([&] {
      EXPECT_FALSE(SaveSlot(3, "first"));
      full.reset();
      readOnly.reset();
      std::ofstream(folder.SaveFile("thumbnail.qze"), std::ios::binary) << "picture";
      EXPECT_TRUE(SaveSlot(4, "second"));
      EXPECT_TRUE(SaveSlot(Saves().GetQuickSaveId(), "quick"));
      EXPECT_EQ(Loaded(4), "second");
      EXPECT_EQ(Loaded(100), "quick");
      EXPECT_EQ(TestSupport::ReadBytes(folder.SaveFile("64.qzei")), "picture");
    });
    EXPECT_EQ(Count(log, "save slot 004 was not saved: the save database cannot be made: its folder "), 1u) << log;
    EXPECT_EQ(Count(log, std::string("cannot be written: ") + c.cause), 2u) << "the start and the save\n" << log;
    EXPECT_EQ(Count(log, " was not saved"), 1u) << log;
    EXPECT_EQ(Count(log, "the earlier save"), 0u) << log;
    EXPECT_EQ(Count(log, "delete playdata error"), 0u) << log;
    EXPECT_NE(access(folder.SaveFile("64.qzei").c_str(), F_OK), 0) << "the quick save's picture outlived it";
    Run([&] {
      EXPECT_EQ(IntegrityCheck(), "ok");
      EXPECT_EQ(Loaded(4), "second");
      EXPECT_EQ(Loaded(100), "none");
      EXPECT_TRUE(System().Exists("TIPS_青"));
    });
  }
}

// A disk that stays full for a whole run from its start: each write says once that
// nothing was saved and why, and none claims an earlier save.
TEST_F(SaveFailureEndToEndTest, ARunOnADiskFullFromItsStartSaysOnceWhyNothingWasSaved) {
  std::string log;
  {
    TestSupport::FileSizeCap full(8192);
    log = Run([&] {
      EXPECT_FALSE(SaveSlot(3, "first"));
      EXPECT_FALSE(SaveSlot(Saves().GetQuickSaveId(), "first"));
    });
  }
  EXPECT_EQ(Count(log, "save slot 004 was not saved: the save database cannot be made: its folder "), 1u) << log;
  EXPECT_EQ(Count(log, "quick save 000 was not saved: the save database cannot be made: its folder "), 1u) << log;
  EXPECT_EQ(Count(log, "The save database cannot be made ("), 1u) << log;
  EXPECT_EQ(Count(log, "The options, voice switches, read marks and system variables were not saved: the save "
                       "database cannot be made (its folder "),
            1u)
      << log;
  EXPECT_EQ(Count(log, "the earlier save"), 0u) << log;
}

// Each fault during a run: every write of the run fails with a line naming what and why;
// the next run finds the first run's state whole, and what it writes lasts.
TEST_F(SaveFailureEndToEndTest, EveryWriteOfARunOnAFailingDiskSaysWhatWasNotSavedAndWhy) {
  const struct {
    const char* name;
    Fault fault;
    const char* cause;
  } cases[] = {
      {"full disk", Fault::Full, "database or disk is full"},
      {"read-only", Fault::ReadOnly, "attempt to write a readonly database"},
      {"failing device", Fault::IoError, "disk I/O error"},
  };
  const Written first{5, 1, 1, 1, "first"};
  Run([&] {
    Write(first);
    ASSERT_TRUE(SaveSlot(3, "first"));
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = Run([&] {
      ASSERT_TRUE(SaveSlot(Saves().GetQuickSaveId(), "quick"));
      disk.Inject(c.fault);
      Write({1, 0, 3, 2, "later"});
      EXPECT_FALSE(SaveSlot(3, "later"));
      EXPECT_FALSE(SaveSlot(Saves().GetQuickSaveId(), "later"));
    });
    disk.Clear();
    for (const std::string what :
         {"save slot 004 was not saved, and the earlier save in it is kept", "quick save 001 was not saved",
          "The quick saves were not deleted", "The options were not saved", "The voice switches were not saved",
          "The read marks were not saved", "The system variables were not saved"})
      EXPECT_EQ(Count(log, what + ": " + c.cause), 1u) << what << "\n" << log;

    const Written second{2, 0, 3, 2, "second"};
    Run([&] {
      ExpectHeld(first);
      EXPECT_FALSE(Marks().IsRead("第一話", 3));
      EXPECT_EQ(Loaded(100), "quick") << "the quick saves go at the next shut-down";
      Write(second);
      EXPECT_TRUE(SaveSlot(3, "second"));
    });
    Run([&] {
      ExpectHeld(second);
      EXPECT_EQ(Loaded(100), "none");
      Marks().SetValue("第一話", second.markedLine, 0);
      Write(first);
      ASSERT_TRUE(SaveSlot(3, "first"));
    });
  }
}

// A save database that opens read-only is told at the start, once.
TEST_F(SaveFailureEndToEndTest, AStartOnADatabaseThatCannotBeWrittenSaysSoOnce) {
  Run([&] { ASSERT_TRUE(SaveSlot(3, "first")); });
  disk.Inject(Fault::ReadOnly);
  const std::string log = Run([&] { EXPECT_FALSE(SaveSlot(3, "later")); });
  EXPECT_EQ(Count(log, "savedata.qzed cannot be written: attempt to write a readonly database; nothing will be "
                       "saved."),
            1u)
      << log;
  disk.Clear();
  Run([&] { EXPECT_EQ(Loaded(3), "first"); });
}

// The same with a save folder and files that lost their write permission. The start runs
// as a player's process would, without root's power to write past them.
TEST_F(SaveFailureEndToEndTest, AStartOnASaveFolderWithoutWritePermissionSaysSoOnce) {
  Run([&] { ASSERT_TRUE(SaveSlot(3, "first")); });
  const std::string saveFolder = folder.SaveFile("");
  ASSERT_EQ(chmod(folder.SaveFile("savedata.qzed").c_str(), 0444), 0);
  ASSERT_EQ(chmod(saveFolder.c_str(), 0555), 0);
  std::string log;
  const bool ran =
      TestSupport::RunWithoutWriteOverride([&] { log = Run([&] { EXPECT_FALSE(SaveSlot(3, "later")); }); });
  chmod(saveFolder.c_str(), 0755);
  chmod(folder.SaveFile("savedata.qzed").c_str(), 0644);
  ASSERT_TRUE(ran) << "root's power to write past a file's mode could not be taken away";
  EXPECT_EQ(Count(log, "cannot be written: Permission denied; nothing will be saved."), 1u) << log;
  EXPECT_EQ(Count(log, " was not saved"), 0u) << "the start said that nothing will be saved\n" << log;
  Run([&] {
    EXPECT_EQ(Loaded(3), "first");
    EXPECT_TRUE(SaveSlot(3, "second"));
  });
  Run([&] { EXPECT_EQ(Loaded(3), "second"); });
}

// What the writes of a run say when they fail: a save, a quick save and the picture for
// them, and at the shut-down the quick saves' deletion, the options, the voice switches,
// the read marks and the system variables.
const char* const kWriteFailures[] = {" was not saved",
                                      "The thumbnail",
                                      "The quick saves were not deleted",
                                      "The options were not saved",
                                      "The voice switches were not saved",
                                      "The read marks were not saved",
                                      "The system variables were not saved"};

const Platform::Image kScreen{2, 2, std::vector<std::uint8_t>(16, 255)};

// Once the start has said that nothing will be saved, each kind of write that fails says
// nothing more, however often it is tried.
TEST_F(SaveFailureEndToEndTest, AfterTheStartSaysNothingWillBeSavedTheWritesThatFailSayNothingMore) {
  folder.settingManager->system.save.thumnailSize = {2, 2};
  Run([&] {
    Saves().TakeThumbnail(kScreen);
    ASSERT_TRUE(SaveSlot(3, "first"));
  });
  const std::string picture = TestSupport::ReadBytes(folder.SaveFile("03.qzei"));
  ASSERT_FALSE(picture.empty());
  const std::string saveFolder = folder.SaveFile("");
  const std::function<void()> play = [&] {
    Write({1, 0, 3, 2, "later"});
    for (int i = 0; i < 2; ++i) {
      Saves().TakeThumbnail(kScreen);
      EXPECT_FALSE(SaveSlot(3, "later"));
      EXPECT_FALSE(SaveSlot(Saves().GetQuickSaveId(), "later"));
    }
  };
  const struct {
    const char* name;
    std::function<std::string()> run;
  } refusals[] = {
      {"a save database that opens read-only",
       [&] {
         disk.Inject(Fault::ReadOnly);
         const std::string log = Run(play);
         disk.Clear();
         return log;
       }},
      {"a save folder without write permission",
       [&] {
         std::string log;
         chmod(saveFolder.c_str(), 0555);
         EXPECT_TRUE(TestSupport::RunWithoutWriteOverride([&] { log = Run(play); }));
         chmod(saveFolder.c_str(), 0755);
         return log;
       }},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    const std::string log = refusal.run();
    EXPECT_EQ(Count(log, "; nothing will be saved."), 1u) << log;
    for (const char* failure : kWriteFailures) EXPECT_EQ(Count(log, failure), 0u) << failure << "\n" << log;
    Run([&] { EXPECT_EQ(Loaded(3), "first"); });
    EXPECT_EQ(TestSupport::ReadBytes(folder.SaveFile("03.qzei")), picture);
  }
}

// A write that succeeds in the run ends the quiet: the writes that fail after it say so.
TEST_F(SaveFailureEndToEndTest, AWriteThatSucceedsAfterTheStartSaidNothingWillBeSavedLetsTheNextFailuresSpeak) {
  folder.settingManager->system.save.thumnailSize = {2, 2};
  Run([&] { ASSERT_TRUE(SaveSlot(3, "first")); });
  const std::string saveFolder = folder.SaveFile("");
  std::string log;
  chmod(saveFolder.c_str(), 0555);
  const bool ran = TestSupport::RunWithoutWriteOverride([&] {
    log = Run([&] {
      EXPECT_FALSE(SaveSlot(3, "later"));
      chmod(saveFolder.c_str(), 0755);
      EXPECT_TRUE(SaveSlot(4, "second"));
      EXPECT_TRUE(SaveSlot(Saves().GetQuickSaveId(), "quick"));
      chmod(saveFolder.c_str(), 0555);
      Write({1, 0, 3, 2, "later"});
      Saves().TakeThumbnail(kScreen);
      EXPECT_FALSE(SaveSlot(3, "later"));
    });
  });
  chmod(saveFolder.c_str(), 0755);
  ASSERT_TRUE(ran) << "root's power to write past a file's mode could not be taken away";
  EXPECT_EQ(Count(log, "; nothing will be saved."), 1u) << log;
  for (const char* failure : kWriteFailures) EXPECT_EQ(Count(log, failure), 1u) << failure << "\n" << log;
  Run([&] {
    EXPECT_EQ(Loaded(3), "first");
    EXPECT_EQ(Loaded(4), "second");
  });
}

}  // namespace
