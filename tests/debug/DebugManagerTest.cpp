#include "debug/DebugManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "settings/SettingManager.h"

namespace {

class DebugManagerTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  Setting::SettingManager settings;
};

}  // namespace

TEST_F(DebugManagerTest, WithoutAManagerTheTextIsDropped) {
  ASSERT_EQ(Debug::DebugManager::GetInstance(), nullptr);
  Debug::DebugManager::Log("nobody hears this");
}

TEST_F(DebugManagerTest, SettingOffOpensNoWindowAndDropsEveryLine) {
  Debug::DebugManager manager;
  manager.OpenWindow();
  EXPECT_EQ(manager.GetWindow(), nullptr);
  Debug::DebugManager::Log("dropped");
}

TEST_F(DebugManagerTest, SettingOnShowsEachLineWithALineBreak) {
  settings.system.debugWindow = 1;
  Debug::DebugManager manager;
  manager.OpenWindow();
  ASSERT_NE(manager.GetWindow(), nullptr);
  Debug::DebugManager::Log("first");
  Debug::DebugManager::Log("Draw: clear failed.\n");
  EXPECT_EQ(manager.GetWindow()->GetLog(), "first\r\nDraw: clear failed.\n\r\n");
  manager.Pump();

  manager.GetWindow()->ClearLog();
  Debug::DebugManager::Log("again");
  EXPECT_EQ(manager.GetWindow()->GetLog(), "again\r\n");
}

TEST_F(DebugManagerTest, EscapeClosesTheWindowAndTheManagerForgetsIt) {
  settings.system.debugWindow = 1;
  Debug::DebugManager manager;
  manager.OpenWindow();
  ASSERT_NE(manager.GetWindow(), nullptr);
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  manager.GetWindow()->HandleEvent(escape);
  Debug::DebugManager::Log("after close");
  manager.Pump();
  EXPECT_EQ(manager.GetWindow(), nullptr);
  Debug::DebugManager::Log("still nothing");
}

TEST_F(DebugManagerTest, ExecutingPositionIsShownWithTheLineInDecimal) {
  DebugDlg dialog;
  dialog.SetExecutingPosition("start.qz", 42);
  EXPECT_EQ(dialog.executingFile, "start.qz");
  EXPECT_EQ(dialog.executingLine, "42");
}
