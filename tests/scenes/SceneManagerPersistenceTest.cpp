#include <gtest/gtest.h>
#include <unistd.h>

#include "harness/SampleGame.h"
#include "io/DataBaseManager.h"
#include "io/FakePlayScreen.h"
#include "io/SaveManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/HistoryManager.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "support/GameFolder.h"
#include "support/ScriptFiles.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

class SampleGame : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(BuildSampleGame(folder.Root())); }

  // One run of the engine's start-up and shut-down around `play`.
  template <class Play>
  void Run(Play play) {
    Scenes::SceneManager scenes;
    scenes.Initialize();
    play();
    scenes.Finalize();
  }

  TestSupport::GameFolder folder;
};

TEST_F(SampleGame, StartsFromTheTemplateAndKeepsOptionsAndVariablesAcrossRuns) {
  ASSERT_NE(access(folder.SaveFile("savedata.qzed").c_str(), F_OK), 0);
  Run([&] {
    EXPECT_EQ(access(folder.SaveFile("savedata.qzed").c_str(), F_OK), 0);
    auto* preference = Variable::Preference::GetInstance();
    auto* system = Variable::SystemVariableManager::GetInstance();
    ASSERT_TRUE(preference && system && Variable::VariableManager::GetInstance());
    ASSERT_EQ(preference->characterVoices.size(), 3u);
    EXPECT_TRUE(system->Exists("TIPS_青"));
    EXPECT_TRUE(system->Exists("ev01"));
    preference->bgmvolume = 5;
    preference->lastquicksaveid = 120;
    preference->characterVoices[1]->play = 0;
    system->SetValue("ED_A", 1);
  });
  EXPECT_FALSE(IO::DataBaseManager::GetInstance());
  Run([] {
    auto* preference = Variable::Preference::GetInstance();
    EXPECT_EQ(preference->bgmvolume, 5);
    EXPECT_EQ(preference->lastquicksaveid, 0) << "quick saves last one run";
    EXPECT_EQ(preference->characterVoices[1]->play, 0);
    EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetValue("ED_A"), 1);
    EXPECT_TRUE(Variable::VariableManager::GetInstance()->variables.Exists("day"));
  });
}

TEST_F(SampleGame, SlotsOutliveTheRunWhileQuickSavesAndSnapshotsGoWithIt) {
  FakePlayScreen screen;
  Run([&] {
    auto* saves = IO::SaveManager::GetInstance();
    ASSERT_TRUE(saves && Variable::PlayData::GetInstance());
    Variable::PlayData::GetInstance()->scriptFile = "start";
    ASSERT_TRUE(saves->Save(3, screen));
    ASSERT_TRUE(saves->Save(saves->GetQuickSaveId(), screen));

    // The backlog record and its snapshots go together, both ways.
    auto& history = IO::DataBaseManager::GetInstance()->history;
    auto* record = Scenario::HistoryManager::GetInstance();
    record->AddEntry("あ", "", "", "start", 1);
    ASSERT_TRUE(saves->SaveHistory(screen));
    record->Clear();
    EXPECT_FALSE(saves->serializer.Exists(history, 500));
    EXPECT_EQ(saves->historyCounter, 500);
    record->AddEntry("い", "", "", "start", 2);
    ASSERT_TRUE(saves->SaveHistory(screen));
    ASSERT_TRUE(saves->Load(screen, 3));
    EXPECT_EQ(record->count, 0);
    EXPECT_FALSE(saves->serializer.Exists(history, 500));
    ASSERT_TRUE(saves->SaveHistory(screen));
  });
  EXPECT_FALSE(IO::SaveManager::GetInstance());
  EXPECT_FALSE(Variable::PlayData::GetInstance());
  Run([&] {
    auto* saves = IO::SaveManager::GetInstance();
    auto& databases = *IO::DataBaseManager::GetInstance();
    EXPECT_TRUE(saves->ValidateSlot(3, databases.saveData));
    EXPECT_FALSE(saves->serializer.Exists(databases.saveData, 100));
    EXPECT_FALSE(saves->serializer.Exists(databases.history, 500));
    EXPECT_EQ(saves->GetQuickSaveId(), 100);
    ASSERT_TRUE(saves->Load(screen, 3));
    EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "start");
  });
}

// Seeding that fails (here a damaged game database) leaves no save database behind, so
// that the next start seeds one.
TEST_F(SampleGame, ASaveDatabaseIsKeptOnlyOnceItsSystemVariablesAreSeeded) {
  const std::string game = folder.ExecutableFile("gamedata.qzed");
  const std::string good = TestSupport::ReadBytes(game);
  TestSupport::WriteBytes(game, std::string(4096, 'x'));
  Run([] { EXPECT_FALSE(Variable::SystemVariableManager::GetInstance()->Exists("TIPS_青")); });
  EXPECT_NE(access(folder.SaveFile("savedata.qzed").c_str(), F_OK), 0);

  TestSupport::WriteBytes(game, good);
  Run([] { Variable::SystemVariableManager::GetInstance()->SetValue("ED_A", 2); });
  Run([] {
    auto* system = Variable::SystemVariableManager::GetInstance();
    EXPECT_TRUE(system->Exists("TIPS_青"));
    EXPECT_EQ(system->GetValue("ED_A"), 2);
  });
}

TEST_F(SampleGame, ReadMarksLastAcrossRunsAndTheScenarioManagersLiveFromStartToShutDown) {
  folder.settingManager->system.alreadyReadTextDelimiter = "textbox";
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"第一話", {"<textbox name=\"dialogue\">", "＠花子", "あ<pb>"}}}));
  Run([] {
    auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
    ASSERT_TRUE(marks && Scenario::CommandManager::GetInstance() && Scenario::HistoryManager::GetInstance());
    EXPECT_EQ(marks->textTags.back(), "<textbox");
    marks->RegisterScript("第一話");
    marks->MarkRead("第一話", 1);
  });
  EXPECT_FALSE(Scenario::AlreadyReadTextManager::GetInstance() || Scenario::CommandManager::GetInstance() ||
               Scenario::HistoryManager::GetInstance());
  Run([] {
    auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
    EXPECT_TRUE(marks->IsRead("第一話", 1));
    EXPECT_FALSE(marks->IsRead("第一話", 0));
  });
}

TEST_F(SampleGame, ScrambledFilesGiveTheSameStart) {
  folder.settingManager->system.saveDataCrypt = 1;
  folder.settingManager->system.gameDataCrypt = 1;
  Run([&] {
    EXPECT_EQ(access(folder.SaveFile("sd.dat").c_str(), F_OK), 0);
    EXPECT_TRUE(Variable::SystemVariableManager::GetInstance()->Exists("TIPS_青"));
    EXPECT_EQ(Variable::Preference::GetInstance()->characterVoices.size(), 3u);
  });
}

}  // namespace
