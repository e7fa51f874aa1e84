// The way a player goes through the sample game: title, names, route, play, saving and
// loading each way, the status screen and back to the title, with a screenshot of each
// screen beside the test's game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/scenes/GameScreensTest.h"
#include "game/scenes/NameEntryScene.h"
#include "game/scenes/QuickLoadScene.h"
#include "game/scenes/SaveLoadScene.h"
#include "game/scenes/ScenarioSelectScene.h"
#include "game/scenes/StatusScene.h"
#include "game/scenes/TitleScene.h"
#include "io/FileManager.h"
#include "input/KeyCode.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "scenes/ConfigScene.h"
#include "support/FaultyDisk.h"
#include "support/LogText.h"
#include "util/TextUtility.h"

namespace {

using namespace GameScreensTest;

class PlayerPathEndToEndTest : public GameScreenTest<Scenes::Scene> {
protected:
  static void SetUpTestSuite() { BuildGame("player-path-game", kGame); }
  template <class Kind>
  Kind* CurrentAs() {
    return dynamic_cast<Kind*>(Manager().currentScene);
  }
  void PressEnter() {
    harness->input->PressKey(Input::kKeyEnter);
    Frames(1);
    harness->input->ReleaseKey(Input::kKeyEnter);
    Frames(1);
  }
  void Confirm(const std::string& dialog) {
    ASSERT_EQ(DialogName(), dialog);
    Answer(true);
  }
};

TEST_F(PlayerPathEndToEndTest, FromTheTitleThroughPlaySavesLoadsAndStatusBackToTheTitle) {
  StartEngine(2);
  ASSERT_NE(MakeSceneCurrent("TitleScene"), nullptr);
  Frames(130);
  Shoot("path-1-title");

  ClickSpot(TitleButton(kStart));
  ASSERT_NE(CurrentAs<Scenes::NameEntryScene>(), nullptr);
  Type("Aoi");
  PressEnter();
  Type("Mina");
  Frames(10);
  Shoot("path-2-names");
  ClickSpot({512, 420});
  ASSERT_NE(CurrentAs<Scenes::ScenarioSelectScene>(), nullptr);
  Shoot("path-3-routes");

  ClickSpot(RouteButton(1));
  auto* play = CurrentAs<Scenes::ScenarioScene>();
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(PageShown(*play));
  EXPECT_EQ(Play().firstName, "Mina");
  Shoot("path-4-play");

  ClickMenu(*play, kMenuSave);
  ASSERT_NE(CurrentAs<Scenes::SaveLoadScene>(), nullptr);
  ClickSpot(SavePanel(1));
  Frames(2);
  Shoot("path-5-saved");
  Back();
  ASSERT_EQ(Manager().currentScene, play);

  ClickMenu(*play, kMenuQuickSave);
  auto& saves = *IO::SaveManager::GetInstance();
  EXPECT_TRUE(saves.ValidateSlot(0, SaveData()));
  EXPECT_TRUE(saves.ValidateSlot(100, SaveData()));
  ClickAt(500, 300);
  ASSERT_TRUE(PageShown(*play));

  ClickMenu(*play, kMenuQuickLoad);
  ASSERT_NE(CurrentAs<Scenes::QuickLoadScene>(), nullptr);
  Shoot("path-6-quick-load");
  ClickAt(QuickRow(1).x, QuickRow(1).y);
  Confirm("100");
  ASSERT_EQ(Manager().currentScene, play);
  ASSERT_TRUE(PageShown(*play));

  ClickMenu(*play, kMenuLoad);
  ASSERT_NE(CurrentAs<Scenes::SaveLoadScene>(), nullptr);
  Shoot("path-7-load");
  ClickSpot(SavePanel(1));
  Confirm("000");
  ASSERT_EQ(Manager().currentScene, play);
  ASSERT_TRUE(PageShown(*play));

  ClickMenu(*play, kMenuStatus);
  ASSERT_NE(CurrentAs<Scenes::StatusScene>(), nullptr);
  Frames(90);
  Shoot("path-8-status");
  Back();
  ASSERT_EQ(Manager().currentScene, play);

  play->OnTitleButton(nullptr);
  Confirm("Title");
  Frames(130);
  EXPECT_NE(CurrentAs<Scenes::TitleScene>(), nullptr);
  Shoot("path-9-title-again");
}

// Another program holds the save database (the sqlite3 shell in BEGIN EXCLUSIVE) from before
// the start and all the run: the title empties the last play's quick saves and backlog, the
// play's pages end, and the title comes again. The start's one line names the lock; no other
// line names it again (the title deletes no quick save from a file it could not open), and
// none shows a statement.
TEST_F(PlayerPathEndToEndTest, AStartOnAHeldSaveDatabaseNamesTheLockInItsOneLine) {
  StartEngine(2);
  const std::string path = Utility::ToUtf8(IO::DataBaseManager::GetInstance()->GetSaveDataPath());
  harness.reset();
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(path.c_str(), SQLite::Connection::kReadWrite));
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  TestSupport::FaultyDisk disk;
  int waits = 0;
  disk.OnLockWait([&](int) { ++waits; });
  StartEngine(2);
  EXPECT_GT(waits, 0) << "the start waited on the lock";
  ASSERT_NE(MakeSceneCurrent("TitleScene"), nullptr);
  auto* play = StartPlay();
  ASSERT_NE(play, nullptr);
  ClickAt(500, 300);
  ASSERT_TRUE(PageShown(*play));
  ASSERT_NE(MakeSceneCurrent("TitleScene"), nullptr);
  const std::string text = TestSupport::LogText(harness->log);
  EXPECT_EQ(LinesHolding("The save database " + path + " cannot be read: database is locked; it is kept as it is"), 1)
      << text;
  for (const char* unsaid :
       {"delete playdata error", "where", "The backlog cannot return", "The quick saves were not deleted"})
    EXPECT_EQ(LinesHolding(unsaid), 0) << unsaid << "\n" << text;
  TearDown();  // the database closes before the disk under it goes
}

// Another program takes the save database during play (the sqlite3 shell in BEGIN EXCLUSIVE):
// going back to the title and quitting, from the play screen or from the options screen over
// it, each wait for the lock once and say in one line what was not written. The title meets the
// lock as it writes the system variables: its deletion of the quick saves after that fails
// for the same lock, and the shut-down deletes them.
TEST_F(PlayerPathEndToEndTest, TheTitleAndQuittingUnderALockTakenInPlayWaitOnceEach) {
  const struct {
    const char* name;
    bool fromOptions;
    bool quit;
  } ways[] = {
      {"the title from the play screen", false, false},
      {"the title from the options screen", true, false},
      {"quitting from the play screen", false, true},
      {"quitting from the options screen", true, true},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    TestSupport::FaultyDisk disk;
    int waits = 0;
    disk.CountLockWaits(waits);
    StartEngine(2);
    const std::string saveFolder = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Save));
    Scenes::Scene* from = StartPlay();
    ASSERT_NE(from, nullptr);
    if (way.fromOptions) {
      Manager().PushScene(Manager().CreateScene("ConfigScene"), from);
      from = CurrentAs<Scenes::ConfigScene>();
      ASSERT_NE(from, nullptr);
      Frames(20);
    }
    SQLite::Connection other;
    ASSERT_TRUE(other.Open(SaveData().FileName().c_str(), SQLite::Connection::kReadWrite));
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    ClearLog();
    waits = 0;
    if (way.quit) {
      from->OnQuitButton(nullptr);
      Confirm("GameEnd");
      EXPECT_TRUE(harness->RunUntil([this] { return !harness->Running(); }));
    } else {
      from->OnTitleButton(nullptr);
      Confirm("Title");
      EXPECT_NE(CurrentAs<Scenes::TitleScene>(), nullptr);
    }
    EXPECT_EQ(waits, 1);
    const std::string notWritten =
        way.quit ? "The quick saves were not deleted, and the options, voice switches, read marks and system "
                   "variables were not saved: database is locked"
                 : "The system variables were not saved: database is locked";
    EXPECT_EQ(LinesHolding(notWritten), 1) << Log();
    EXPECT_EQ(LinesHolding("database is locked"), 1) << Log();
    other.Close();
    harness.reset();  // the database closes before the disk under it goes
    std::filesystem::remove_all(saveFolder);
  }
}

}  // namespace
