/*
 * Starts the whole engine through the harness on game folders whose settings file is written by
 * the settingsfile tool. It then checks what those settings put into the main window, the frame
 * gate, the cursor images and the file managers. Each test makes its own folder, writes settings
 * into its Program folder, starts the harness, runs a few frames and stops. The application,
 * settings manager, mouse decorater and pack manager are global instances, read between Start and
 * Stop.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/OrvaneApp.h"
#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "harness/ToolRunner.h"
#include "input/MouseDecorater.h"
#include "io/FileLoader.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "objects/BoardObject.h"
#include "settings/SettingManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

TEST(SettingsStartUpTest, WindowTakesTitleAndFrameIntervalFromTheSettingsFile) {
  const TestSupport::TestFolder programFolder("titled-game");
  std::string program = programFolder.Path() + "Program/";
  // The title goes through ToUtf8 so the tool gets UTF-8 text on its command line, and the window
  // must give back that same text.
  ASSERT_TRUE(RunTool("orvtools/settingsfile.py", {"--out", program, "--pf-only", "--set",
                                                   Utility::ToUtf8("System.Window.Title=設定のタイトル"), "--set",
                                                   "System.GameFps=25"}));
  Harness harness(program);
  ASSERT_TRUE(harness.Start());
  EXPECT_EQ(theApp.GetMainWnd()->GetWindowText(), "設定のタイトル");
  // 25 frames a second gives a gate of 1000 / 25 = 40 ms between frames.
  EXPECT_FLOAT_EQ(theApp.GetMainWnd()->view.frameGate.interval, 40.0f);
  // No pack manager instance exists while this game runs.
  EXPECT_EQ(IO::PackedFileManager::GetInstance(), nullptr);
  harness.RunFrames(3);
  harness.Stop();
}

TEST(SettingsStartUpTest, UnusableFrameRateAndSizeFallBack) {
  const TestSupport::TestFolder programFolder("zero-game");
  std::string program = programFolder.Path() + "Program/";
  ASSERT_TRUE(RunTool("orvtools/settingsfile.py", {"--out", program, "--set", "System.GameFps=-5", "--set",
                                                   "System.Window.Size.Width=0", "--set", "System.Window.Size.Height=0"}));
  Harness harness(program);
  ASSERT_TRUE(harness.Start());
  // A negative rate is unusable, so the gate falls back to 60 fps: 1000 / 60 ≈ 16.67 ms.
  EXPECT_FLOAT_EQ(theApp.GetMainWnd()->view.frameGate.interval, 1000.0f / 60);
  const auto& size = Setting::SettingManager::GetInstance()->system.window.size;
  // Zero width and height are replaced by 1024 by 576 in the settings manager itself, not only in
  // the window.
  EXPECT_EQ(size.width, 1024);
  EXPECT_EQ(size.height, 576);
  harness.Stop();
}

// An empty cursor name makes the cursor image path the UI folder itself.
TEST(SettingsStartUpTest, EmptyCursorNamesStartWithoutCursorImages) {
  const TestSupport::TestFolder gameFolder("empty-cursors");
  std::string game = gameFolder.Path();
  std::string program = game + "Program/";
  // The UI texture folder must exist so that an empty cursor name yields a path to a real folder.
  std::filesystem::create_directories(game + "Resource/Texture/UI");
  ASSERT_TRUE(RunTool("orvtools/settingsfile.py", {"--out", program, "--set", "System.CursorHand=", "--set",
                                                   "System.CursorArrow=", "--set", "System.DebugWindow=1"}));
  Harness harness(program);
  ASSERT_TRUE(harness.Start());
  const auto& images = Input::MouseDecorater::GetInstance()->images;
  // All three cursor slots exist even though two have no image, and only those two get no board.
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[Input::Arrow]->board, nullptr);
  EXPECT_EQ(images[Input::Hand]->board, nullptr);
  harness.RunFrames(2);
  EXPECT_TRUE(harness.Running());
  harness.Stop();
}

TEST(SettingsStartUpTest, SampleGameReadsItsSettingsAndPacks) {
  const TestSupport::TestFolder gameFolder("sample-game");
  std::string game = gameFolder.Path();
  ASSERT_TRUE(BuildSampleGame(game, {}, {.packed = true, .withExecutable = true}));
  TestSupport::WriteBytes(game + "Resource/Layout/Title.qzlay", "LAYOUT");
  // The loose layout is packed into the Layout pack and then deleted, so the load below can only
  // succeed through the pack.
  ASSERT_TRUE(RunTool("orvtools/pack.py", {"--folder", game + "Resource", "Layout"}));
  std::filesystem::remove(game + "Resource/Layout/Title.qzlay");
  Harness harness(game + "Program/");
  ASSERT_TRUE(harness.Start());
  EXPECT_EQ(theApp.GetMainWnd()->GetWindowText(), "Orvane サンプル");
  EXPECT_FLOAT_EQ(theApp.GetMainWnd()->view.frameGate.interval, 1000.0f / 60);
  ASSERT_NE(IO::PackedFileManager::GetInstance(), nullptr);
  std::vector<std::uint8_t> bytes;
  std::string layout = IO::FileManager::GetInstance()->GetPath(IO::Layout);
  // The requested name differs in letter case from the packed file, so the pack lookup ignores
  // case.
  ASSERT_TRUE(IO::FileLoader::LoadBytes(layout + "title.QZLAY", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "LAYOUT");
  harness.RunFrames(3);
  harness.Stop();
  // Stopping the harness also tears down the pack manager.
  EXPECT_EQ(IO::PackedFileManager::GetInstance(), nullptr);
}

}  // namespace
