#include "debug/DebugManager.h"
#include "debug/DebugNote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/LogOutput.h"
#include "platform/window/Session.h"
#include "settings/SettingManager.h"
#include "support/LogText.h"
#include "util/TextUtility.h"

namespace {

class DebugManagerTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(session.Start(), Platform::SessionStart::Started); }
  void TearDown() override { session.Stop(); }

  Platform::Session session;
  Setting::SettingManager settings;
};

}  // namespace

// Each message is one line on standard error, with or without a manager and a window.
TEST_F(DebugManagerTest, EveryLineGoesToStandardErrorPrefixedWithTheProgramName) {
  const std::string prefix = std::string(program_invocation_short_name) + ": ";
  ASSERT_EQ(Debug::DebugManager::GetInstance(), nullptr);
  testing::internal::CaptureStderr();
  Debug::DebugManager::Log("open save db error");
  Platform::Log("ファイルが見つかりません。(a.png)");
  {
    Debug::DebugManager manager;
    manager.OpenWindow();
    EXPECT_EQ(manager.GetWindow(), nullptr);
    Debug::DebugManager::Log("Draw: clear failed.\n");
    Platform::Log("two\r\nlines");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), prefix + "open save db error\n" + prefix +
                                                        Utility::ToUtf8("ファイルが見つかりません。(a.png)") + "\n" +
                                                        prefix + "Draw: clear failed.\n" + prefix + "two  lines\n");
}

TEST_F(DebugManagerTest, SettingOnShowsEachLineWithALineBreak) {
  settings.system.debugWindow = 1;
  Platform::LogRecorder log;
  Debug::DebugManager manager;
  manager.OpenWindow();
  ASSERT_NE(manager.GetWindow(), nullptr);
  Debug::DebugManager::Log("first");
  Debug::DebugManager::Log("Draw: clear failed.\n");
  Platform::Log("from the platform");
  EXPECT_EQ(manager.GetWindow()->GetLog(), "first\r\nDraw: clear failed.\n\r\nfrom the platform\r\n");
  EXPECT_EQ(TestSupport::LogText(log), manager.GetWindow()->GetLog()) << "a recorder keeps what the window shows";
  manager.Pump();

  manager.GetWindow()->ClearLog();
  Debug::DebugManager::Log("again");
  EXPECT_EQ(manager.GetWindow()->GetLog(), "again\r\n");
}

// The terminal gets what a player can act on; how the engine goes about its work stays in
// the debug window.
TEST_F(DebugManagerTest, ANoteStaysInTheDebugWindowAndNeverReachesStandardError) {
  settings.system.debugWindow = 1;
  Debug::DebugManager manager;
  manager.OpenWindow();
  ASSERT_NE(manager.GetWindow(), nullptr);
  testing::internal::CaptureStderr();
  Debug::Note("reset:OK\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(manager.GetWindow()->GetLog(), "reset:OK\n\r\n");
}

// A headless run reads its log without the window: a recorder keeps every line and note,
// those logged before the manager too, with the setting off.
TEST_F(DebugManagerTest, ARecorderKeepsEveryLineAndNoteWithoutTheWindow) {
  Platform::LogRecorder log;
  testing::internal::CaptureStderr();
  Platform::Log("before the manager");
  Debug::DebugManager manager;
  manager.OpenWindow();
  EXPECT_EQ(manager.GetWindow(), nullptr);
  Debug::DebugManager::Log("Draw: clear failed.\n");
  Platform::Log("ファイルが見つかりません。(a.png)");
  Debug::Note("reset:OK\n");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"before the manager", "Draw: clear failed.\n",
                                                   "ファイルが見つかりません。(a.png)", "reset:OK\n"}));
}

TEST_F(DebugManagerTest, EscapeClosesTheWindowAndTheManagerForgetsIt) {
  settings.system.debugWindow = 1;
  Debug::DebugManager manager;
  manager.OpenWindow();
  ASSERT_NE(manager.GetWindow(), nullptr);
  manager.GetWindow()->OnCancel();
  EXPECT_FALSE(manager.GetWindow()->IsOpen());
  Debug::DebugManager::Log("after close");
  manager.Pump();
  EXPECT_EQ(manager.GetWindow(), nullptr);
  testing::internal::CaptureStderr();
  Debug::DebugManager::Log("still on standard error");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("still on standard error"), std::string::npos);
}

TEST_F(DebugManagerTest, ExecutingPositionIsShownWithTheLineInDecimal) {
  DebugDlg dialog;
  dialog.SetExecutingPosition("start.qz", 42);
  EXPECT_EQ(dialog.executingFile, "start.qz");
  EXPECT_EQ(dialog.executingLine, "42");
}
