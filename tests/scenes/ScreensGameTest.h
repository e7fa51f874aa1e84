#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "harness/SceneGameTest.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "sqlite/Connection.h"
#include "util/TextUtility.h"

// The sample game's option and glossary screens, opened headless over an empty home screen
// the way a menu button pushes them, with clicks and screen pixels.
namespace ScreensTest {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

// The screen these tests start on; the opened screen goes back to it.
class HomeScene : public Scenes::Scene {};

// The sample game's settings, databases (with its voice switches), dialog, stage (whose
// character the voice gallery shows) and screens.
inline const char* const kBuildGame = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import databases, sampledialog, samplegame, samplescreens, samplestage
out = sys.argv[2]
resource = os.path.dirname(samplegame.build_for_scene(out, "ScreensHomeScene"))
program = os.path.join(out, samplegame.PROGRAM)
databases.write_save_template(os.path.join(program, "savedata.qzed"), voices=samplegame.VOICES)
databases.write_game_database(os.path.join(program, "gamedata.qzed"), samplegame.GAME_CONTENT)
sampledialog.write(resource)
samplestage.write(resource)
samplescreens.write(resource)
)";

template <class Screen>
class ScreenTest : public SceneGameTest<HomeScene> {
protected:
  // Pushes the screen registered under `name` over the home screen and waits for it.
  void Open(const std::string& name) {
    StartEngine(2);
    Push(name);
  }
  void Push(const std::string& name) {
    auto* manager = Scenes::SceneManager::GetInstance();
    manager->PushScene(manager->CreateScene(name), scene);
    screen = dynamic_cast<Screen*>(manager->currentScene);
    ASSERT_NE(screen, nullptr);
    Frames(20);  // past the screen-change fade
  }
  // Each test starts from the save database's template.
  void TearDown() override {
    const std::string saveFolder =
        harness ? Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Save)) : std::string();
    SceneGameTest<HomeScene>::TearDown();
    std::error_code ignored;
    if (!saveFolder.empty()) std::filesystem::remove_all(saveFolder, ignored);
  }
  // From now on the game database is a copy in memory changed by `sql`: rows the sample
  // game does not ship, read by the next screen opened.
  static void EditGameData(const std::string& sql) {
    auto& gameData = IO::DataBaseManager::GetInstance()->gameData;
    SQLite::Connection copy;
    ASSERT_TRUE(copy.Open(":memory:") && copy.CopyFrom(gameData));
    gameData.Close();
    ASSERT_TRUE(gameData.Open(":memory:") && gameData.CopyFrom(copy));
    ASSERT_TRUE(gameData.Execute(sql.c_str())) << gameData.LastError();
  }
  void Frames(int count) {
    harness->RunFrames(count);
    pixels.clear();
  }
  void MoveTo(int x, int y) {
    harness->input->MoveCursor(x, y);
    Frames(1);
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    harness->input->PressButton(0);
    Frames(1);
    harness->input->ReleaseButton(0);
    Frames(1);
  }
  // Buttons with the zoom effect click after it.
  void ClickAndSettle(int x, int y) {
    ClickAt(x, y);
    Frames(20);
  }
  // Read once after each run of frames.
  Rgb At(int x, int y) {
    if (pixels.empty()) {
      EXPECT_TRUE(harness->ReadScreen(pixels, width, height));
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgb{pixels[i + 2], pixels[i + 1], pixels[i]};
  }
  static Scenes::SceneManager& Manager() { return *Scenes::SceneManager::GetInstance(); }
  bool Current() const { return Manager().currentScene == screen; }
  std::string DialogName() const { return Manager().dialog ? Manager().dialog->GetName() : std::string(); }
  // Answers the open dialog with the sample game's "adv_yes" or "adv_no".
  void Answer(bool yes) {
    Frames(10);
    ClickAt(yes ? 412 : 612, 354);
    Frames(20);
  }

  Screen* screen = nullptr;

private:
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

}  // namespace ScreensTest
